/*
 * Picks the database query for one tab of the message list, either loading the list at once or
 * counting and reading it page by page. Blocked messages have their own queries. In the paged
 * reads the other tabs share one filter, which TabFilter builds from the same stored values for
 * the count and for each page, so both select by the same conditions.
 */
#include "sms_log_query.h"

#include "CQDBManager.h"

int LoadSmsLogList(CQDBManager &db, SmsLogLoad load, const std::string &strUserPhone, int nLogKind,
                   const std::string &strKeyword, CSmsLogTbDataList &list)
{
    list.RemoveAll();
    // The load mode matters only in the default branch; the kinds named here run the same query
    // for a list and for a search.
    switch (nLogKind) {
    case kSmsLogKindAll:
    case kSmsLogKindReserved:
        return db.SmsLog_GetList_ByLogKind_ForReserve(strUserPhone, nLogKind, strKeyword, list);
    case kSmsLogKindBlocked:
        return db.SmsBlockedLog_GetList(strUserPhone, strKeyword, list);
    default:
        return load == SmsLogLoad::Search ? db.SmsLog_SearchList(strUserPhone, nLogKind, strKeyword, list)
                                          : db.SmsLog_GetList_BySmsKind(strUserPhone, nLogKind, strKeyword, list);
    }
}

namespace {

// The list of a tab as the data layer's list queries take it.
SmsLogListFilter TabFilter(SmsLogLoad load, const std::string &strUserPhone, int nLogKind, const std::string &strKeyword)
{
    SmsLogListFilter filter;
    filter.strUserPhone = strUserPhone;
    filter.nLogKind = nLogKind;
    filter.strSearch = strKeyword;
    // For example, a search on kind 1 gives bFoldReserved false and bSearchAlways true, while a
    // search on kind 0 gives true and false.
    filter.bFoldReserved = nLogKind == kSmsLogKindAll || nLogKind == kSmsLogKindReserved;
    // The grouped tabs search as they list; the others test the text in
    // search mode even when it is empty.
    filter.bSearchAlways = load == SmsLogLoad::Search && !filter.bFoldReserved;
    return filter;
}

}  // namespace

CSmsLogPageSource::CSmsLogPageSource(CQDBManager &db, SmsLogLoad load, std::string strUserPhone, int nLogKind,
                                     std::string strKeyword)
    : m_db(db), m_load(load), m_strUserPhone(std::move(strUserPhone)), m_nLogKind(nLogKind),
      m_strKeyword(std::move(strKeyword))
{
}

int CSmsLogPageSource::CountUpTo(int nLimit)
{
    int nCount = 0;
    const int ret = Blocked() ? m_db.SmsBlockedLog_CountUpTo(m_strUserPhone, m_strKeyword, nLimit, nCount)
                              : m_db.SmsLog_CountUpTo(TabFilter(m_load, m_strUserPhone, m_nLogKind, m_strKeyword),
                                                      nLimit, nCount);
    // One return value carries either the count or the data layer's nonzero error code, so a
    // caller has to tell the two apart; an empty list gives 0.
    return ret == 0 ? nCount : ret;
}

int CSmsLogPageSource::ReadPage(int nFirst, int nCount, CSmsLogTbDataList &page)
{
    if (Blocked())
        return m_db.SmsBlockedLog_GetPage(m_strUserPhone, m_strKeyword, nFirst, nCount, page);
    return m_db.SmsLog_GetPage(TabFilter(m_load, m_strUserPhone, m_nLogKind, m_strKeyword), nFirst, nCount, page);
}
