// The texts a history row shows: the time with its weekday, the time of day
// as 오전/오후, the date header above the first row of a day, the other
// party of a call or a message.
#pragma once

#include "call_records.h"
#include "sms_records.h"

#include <string>

// "2024-01-15 10:20:30" -> "2024-01-15(월) 10:20:30". A text shorter than 19
// characters or whose date is not a real day of 1970..3000 comes back as it
// was. The last date's weekday is kept, as rows of one day follow each other.
class CDayOfWeekText {
public:
    std::string AddDayOfWeek(const std::string &strTime);

private:
    std::string m_strLastDate; // the first 10 characters of the last text
    std::string m_strLastHead; // that date with its weekday
};

// The time of day of a row's time text ("YYYY-MM-DD(w) HH:MM:SS"):
// "오후 02:05:09". A text without a readable time comes back unchanged.
std::string RowClockText(const std::string &strTimeText);

// "%s년 %d월 %d일 (%s)" of a time text with its weekday; "" when the text
// carries no readable date (such a row gets no header of its own).
std::string DateHeaderText(const std::string &strTimeText);

// The other party of a call: the callee of an outgoing call, else the caller.
const std::string &CallPeerNumber(const CCallLogTbData &call);
// The user's line of a call as its row and the export name it: the caller of
// an outgoing call (direction 1), else the callee.
const std::string &CallOwnNumber(const CCallLogTbData &call);
// "name\r\n(number)" with the name isolated, or "number"; a withheld number
// ("0") says so.
std::string CallPeerText(const CCallLogTbData &call);
// The same for a message, with " 외 %d명" for a message to several numbers.
std::string SmsPeerText(const CSmsLogTbData &sms);

// The kind icon of a call row (skin bitmap ids); 0 for none.
int CallKindBitmap(const CCallLogTbData &call);
// The memo progress of a call as its row shows it.
std::string CallProgressText(int nProgress);
