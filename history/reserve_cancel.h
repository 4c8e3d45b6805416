// Cancelling a reserved message from its row. A group whose members were
// recorded on this PC is cancelled member by member (one request each, in
// ascending order) after one question; a group that was not recorded here
// can only be cancelled as a whole, after the group warning.
#pragma once

#include "sms_records.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

class IReserveCancelService {
public:
    virtual ~IReserveCancelService() = default;
    // Negative when the service answers no list. A list without members
    // answers 0 and leaves the record as it was.
    virtual int GetReserveLms(int nSmsType, int64_t llSmsLogNo, CSmsLogTbData &detail) = 0;
    // The message as the service holds it now (also one already sent): the
    // record is filled when the service has it and left as it was when the
    // service has none; nError is not 0 when the request got no answer.
    virtual int GetSms(int64_t llSmsLogNo, CSmsLogTbData &detail, int &nError) = 0;
    // 0 when cancelled.
    virtual int CancelReserveLms(int nSmsType, const std::string &strCallerPhone, int64_t llSmsLogNo,
                                 int64_t llReserveGroupNo) = 0;
    virtual void Log(const std::string &line) = 0;
};

// NothingLeft: every member was sent or cancelled before, nothing was
// cancelled now and nothing failed.
enum class ReserveCancelOutcome { Declined, Cancelled, NothingLeft, PartlyFailed };

inline constexpr char kReserveCancelGroupQuestion[] =
    "단체문자로 예약등록한 이력은 개별 취소되지 않으며 같이 취소됩니다.\n\n주의 : 33건 이상 단체 예약 등록한 이력은 "
    "32건만 취소되며 나머지 이력은 다시 취소를 진행해 주셔야 합니다.\n\n취소하시겠습니까 ?";
inline constexpr char kReserveCancelMembersQuestion[] = "예약된 문자를 취소하시겠습니까?";

// The reservation as the service lists it: true with the record filled from
// its first member. nRet is the read's result.
bool ReadReservation(IReserveCancelService &service, int nSmsType, int64_t llSmsLogNo, CSmsLogTbData &detail,
                     int &nRet);

// What the service holds of a message whose reservation it no longer lists.
struct MessageAfterReservation {
    bool bAnswered = false; // false: the request got no answer
    int nSmsResult = 0;     // the message's status; 0 when the service has no such message
    int nRet = 0;
    int nError = 0;
    bool SentOrCancelled() const { return bAnswered && (nSmsResult == 0 || nSmsResult == 2200); }
};
MessageAfterReservation LookUpMessage(IReserveCancelService &service, int64_t llSmsLogNo);

// detail: the row's reservation as the service gave it (already fetched);
// members: the member numbers recorded on this PC; ask: Yes to a question.
ReserveCancelOutcome CancelReservation(const CSmsLogTbData &row, const CSmsLogTbData &detail,
                                       const std::set<int64_t> &members, IReserveCancelService &service,
                                       const std::function<bool(const char *question)> &ask);
