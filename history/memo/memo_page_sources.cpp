/*
 * Forwards counting and page reads to the database, handing the call-memo filter along unchanged
 * each time.
 */
#include "memo_page_sources.h"

#include "CQDBManager.h"

int CCallMemoPageSource::CountUpTo(int nLimit)
{
    int nCount = 0;
    const int ret = m_db.CallMemo_CountUpTo(m_filter, nLimit, nCount);
    // On failure the database's code is returned in the count's place, so the result isn't
    // necessarily a number of rows.
    return ret == DBRET_OK ? nCount : ret;
}

int CCallMemoPageSource::ReadPage(int nFirst, int nCount, CCallMemoTbDataList &page)
{
    return m_db.CallMemo_GetPage(m_filter, nFirst, nCount, page);
}

int CTodoMemoPageSource::CountUpTo(int nLimit)
{
    int nCount = 0;
    const int ret = m_db.TodoMemo_CountUpTo(nLimit, nCount);
    return ret == DBRET_OK ? nCount : ret;
}

int CTodoMemoPageSource::ReadPage(int nFirst, int nCount, CTodoMemoTbDataList &page)
{
    return m_db.TodoMemo_GetPage(nFirst, nCount, page);
}
