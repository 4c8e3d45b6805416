/*
 * Passes the list's count and page requests to the database under one stored filter; a failed
 * count returns the query's code instead.
 */
#include "call_log_page_source.h"

int CCallLogPageSource::CountUpTo(int nLimit)
{
    int nCount = 0;
    const int ret = m_db.CallLog_CountUpTo_ByLogKind(m_filter, nLimit, nCount);
    return ret == DBRET_OK ? nCount : ret;
}

int CCallLogPageSource::ReadPage(int nFirst, int nCount, CCallLogTbDataList &page)
{
    return m_db.CallLog_GetPage_ByLogKind(m_filter, nFirst, nCount, page);
}
