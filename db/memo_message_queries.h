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

// Which memos of a peer the popups page to, seen from a memo's insert time.
enum class CallMemoPeerPage {
    Before,  // inserted earlier, nearest first
    After,   // inserted later, nearest first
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
