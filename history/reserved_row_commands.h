// A reserved message's two buttons in its row: cancel the reservation and
// take it into the compose panel to change it. Both first ask the service
// for the reservation as it stands; one it no longer lists ends with a box
// that says why. The program around the row implements the host; tests
// hand in their own.
#pragma once

#include "IHistoryHost.h"
#include "reserve_cancel.h"

#include "sms_records.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class IReservedRowHost : public IReserveCancelService {
public:
    // The members of the row's reservation group recorded on this PC, and
    // member number text -> peer name.
    virtual void GroupMembers(int64_t llSmsLogNo, std::set<int64_t> &members,
                              std::map<std::string, std::string> &names) = 0;
    // Every message number of that group recorded on this PC.
    virtual void GroupMessages(int64_t llSmsLogNo, std::set<int64_t> &messages) = 0;
    // Yes to a question (No the default); a box of that kind.
    virtual bool Ask(const std::string &question) = 0;
    virtual void Box(const std::string &text, HistoryBox kind) = 0;

    // The compose panel: leave the reservation edit it may be in; begin one
    // (the reservation's kind, its member numbers, its text; the time is
    // proposed as for a new reservation); address one number with a label,
    // or the recorded members (label, number) and show the panel.
    virtual void EndReserveEditMode() = 0;
    virtual void BeginReserveEdit(int nSmsType, const std::set<int64_t> &numbers, const std::string &strText) = 0;
    virtual void AddressOne(const std::string &strLabel, const std::string &strPhone) = 0;
    virtual void AddressMembers(const std::vector<std::pair<std::string, std::string>> &members) = 0;

    // The stored reserved messages are replaced by the service's and the
    // message list shows them.
    virtual void ReloadReserved() = 0;
};

inline constexpr char kReserveEditGroupQuestion[] =
    "단체문자로 예약등록한 이력은 개별 수정되지 않으며 같이 수정됩니다.\n\n주의 : 33건 이상 단체 예약 등록한 이력은 "
    "32건만 수정되며 나머지 이력은 다시 수정을 진행해 주셔야 합니다.\n\n수정하시겠습니까 ?";

void CancelReservedRow(const CSmsLogTbData &row, IReservedRowHost &host);
void EditReservedRow(const CSmsLogTbData &row, IReservedRowHost &host);
