// Which stored messages a kind tab of the message history shows, for a list
// load and for a search: the tabs "전체" and "예약발송" fold each reserved
// group into one row, "차단" reads the blocked messages.
#pragma once

#include "list_page_source.h"
#include "sms_records.h"

#include <string>

class CQDBManager;

inline constexpr int kSmsLogKindAll = 0;
inline constexpr int kSmsLogKindReserved = 3;
inline constexpr int kSmsLogKindBlocked = 5;
inline constexpr int kSmsLogKindCount = 6;

enum class SmsLogLoad { List, Search };

// The data layer's result (0 on success); list is emptied first.
int LoadSmsLogList(CQDBManager &db, SmsLogLoad load, const std::string &strUserPhone, int nLogKind,
                   const std::string &strKeyword, CSmsLogTbDataList &list);

// One tab's list (line, kind, search text, list or search mode) as pages
// read from the database: the tabs "전체" and "예약발송" fold each reserved
// group into one row, "차단" reads the blocked messages.
class CSmsLogPageSource final : public IListPageSource<CSmsLogTbDataList> {
public:
    // db outlives the source.
    CSmsLogPageSource(CQDBManager &db, SmsLogLoad load, std::string strUserPhone, int nLogKind,
                      std::string strKeyword);

    int CountUpTo(int nLimit) override;
    int ReadPage(int nFirst, int nCount, CSmsLogTbDataList &page) override;

private:
    bool Blocked() const { return m_nLogKind == kSmsLogKindBlocked; }

    CQDBManager &m_db;
    SmsLogLoad m_load;
    std::string m_strUserPhone;
    int m_nLogKind;
    std::string m_strKeyword;
};
