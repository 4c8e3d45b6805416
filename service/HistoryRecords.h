// How the control's call, message and memo objects become records of the
// local tables, and how the other party of a record is named from the
// address book. No control call and no window here.
#pragma once

#include "CQDBManager.h"
#include "HVDTypes.h"
#include "call_records.h"
#include "sms_records.h"

#include <string>
#include <unordered_map>

// The text that stands for a caller who withheld the number.
inline constexpr char kWithheldCallerText[] = "발신번호 표시 제한된 전화";
// Caller-information names are kept to this many CP949 bytes.
inline constexpr size_t kCallerInfoNameBytes = 30;

// A number with fewer than two digits (empty, withheld, the withheld text):
// it names nobody, so it is never looked up.
bool IsWithheldNumber(const std::string &number);

// The basic fill of a call: identifier, number, time, both numbers, result,
// kind and the direction the kind gives (2 and 5 outgoing, else incoming).
void FillCallBasic(const HVDCallData &obj, const std::string &strUserID, CCallLogTbData &rec);
// The other party of a call by its direction.
const std::string &PeerNumberOf(const CCallLogTbData &rec);
// A received message of the absence list.
void FillAbsenceSms(const HVDSmsData &obj, const std::string &strUserID, CSmsLogTbData &rec);
// A memo object; the peer number is left to the caller (it needs the lines).
void FillCallMemo(const HVDCallMemoData &obj, const std::string &strUserID, int nMemoType, CCallMemoTbData &rec);
// The memo object's two numbers (the call's first and second).
std::string MemoFirstNumber(const HVDCallMemoData &obj);
std::string MemoSecondNumber(const HVDCallMemoData &obj);

// The caller-information name as the call detail keeps it: at most 30 CP949
// bytes, never half a two-byte character.
std::string CutCallerInfoName(const std::string &name);

// A call memo's title: "name\r\n(number)", or the number alone when the name
// is empty. The name is stored as it is; windows isolate it where they draw
// the title (IsolatedCallTitle).
std::string CallMemoTitle(const std::string &strName, const std::string &strDashedNumber);

// The address-book entry of a number as the service gave it: personal before
// shared before company, within a book the highest entry number. Null when
// none (or the number is withheld, or the search failed).
std::unique_ptr<CAddressTbData> FindAddressEntry(CQDBManager &db, const std::string &number);

// The name of every number of the address book, read once for a batch that
// names many records (a page of calls, the memos of a restore or of the
// service's list) instead of a search of the book for each: personal before
// shared before company, and within a book the highest entry number (the
// entry FindAddressEntry would give) or the lowest (as a page of calls is
// named).
class CAddressNamesByNumber {
public:
    enum class WithinBook { HighestNumber, LowestNumber };
    struct Entry {
        int nAgType = 0;
        int64_t llArNo = 0;
        std::string strArName;
    };
    explicit CAddressNamesByNumber(CQDBManager &db, WithinBook within = WithinBook::HighestNumber);
    // Null when the number names nobody.
    const Entry *Find(const std::string &number) const;

private:
    std::unordered_map<std::string, Entry> m_byNumber;
};
