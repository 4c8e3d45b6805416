// The typed query forms of the memo and message tables: callers pick a
// fixed order and fill optional criteria instead of handing over SQL text.
#pragma once

#include "call_records.h"
#include "sms_records.h"
#include "todo_record.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Private call memos are numbered locally within [first, end); the first
// number handed out is kMemoLocalNoFirst + 1.
inline constexpr int64_t kMemoLocalNoFirst = 500000;
inline constexpr int64_t kMemoLocalNoEnd = 700000;

// Orders of the call-memo list.
enum class CallMemoOrder {
    None,         // the engine's order
    InsTimeDesc,  // newest first: the memo page and its export
    MemoTypeAsc,  // private before shared, then highest number first: the memo page's refresh
    MemoNoAsc,    // lowest number first: call and transcript lists (a later memo of a call wins)
};

// The call-memo page's list: memos of a type (0 both) whose call has the
// class and progress (0 any); in search mode only those whose memo title,
// call title, peer number or text contains the text.
struct CallMemoListFilter {
    int nMemoType = 0;
    int nClass = 0;
    int nProgress = 0;
    bool bSearch = false;
    std::string strSearch;
};

// Which memos of a peer the popups page to, seen from a memo's insert time.
enum class CallMemoPeerPage {
    Before,  // inserted earlier, nearest first
    After,   // inserted later, nearest first
};

// The list of one tab of the message-history page. nLogKind: 0 all, 1
// sent, 2 received, 3 scheduled, 4 failed.
struct SmsLogListFilter {
    std::string strUserPhone;     // one of the user's lines; "" every line
    int nLogKind = 0;
    std::string strSearch;        // message, peer name, callee or reply number contains it
    bool bSearchAlways = false;   // also test an empty text (rows whose four texts are not all NULL)
    bool bFoldReserved = false;   // a scheduled send shows as one row (tabs 0 and 3)
};

// Orders of the free message search.
enum class SmsLogOrder {
    None,             // the engine's order
    ReserveTimeDesc,  // newest display time first
};

// Criteria of the free message search; an empty text or 0 leaves its
// criterion out, and the criteria that are set must all hold.
struct SmsLogSearchFilter {
    // dtSmsTime within [from, to], compared as text in the stored form
    // "YYYY-MM-DD HH:MM:SS" (a bound may carry more, e.g. ".999").
    std::string strSmsTimeFrom;
    std::string strSmsTimeTo;
    int nSmsDirect = 0;  // 1 sent, 2 received, 0 both
    // The user's line: the caller of a sent message, the callee of a
    // received one; with direction 0 either number.
    std::string strUserPhone;
    // The other party, exactly: the callee of a sent message, the caller of a
    // received one; with direction 0 either number.
    std::string strPeerPhone;
    // The other party's number ends with these characters, whatever the
    // direction filter (the compose panel's look-up of a typed number).
    std::string strPeerPhoneSuffix;
    int nMaxRows = 0;  // 0: every row
};
