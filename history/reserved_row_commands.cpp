#include "reserved_row_commands.h"
#include "bidi_isolate.h"

#include "text_util.h"

namespace {

// The reservation as the service lists it; false (after the box that says
// why) when it lists it no more.
bool FetchReservation(const CSmsLogTbData &row, IReservedRowHost &host, bool bCancel, CSmsLogTbData &detail)
{
    int nRet = 0;
    if (ReadReservation(host, row.m_nSmsType, row.m_llSmsLogNo, detail, nRet))
        return true;
    const std::string who = bCancel ? "CQListItemDlg::OnBnClickedBtnReserveCancel()" : "CQListItemDlg::OnBnClickedBtnReserveEdit()";
    host.Log(who + " FAIL. Tellane_GetReserveLms Result=" + std::to_string(nRet) +
             ", m_llSmsLogNo=" + std::to_string(row.m_llSmsLogNo) + ", nError=0");
    const MessageAfterReservation sent = LookUpMessage(host, row.m_llSmsLogNo);
    host.Log(who + (bCancel ? " FAIL. Tellane_GetSms_forRecvLms Result=" : " FAIL. Tellane_GetSms_forRecvSms Result=") +
             std::to_string(sent.nRet) + ", nError=" + std::to_string(sent.nError));
    // A look-up without an answer tells nothing of the message: it is not
    // called sent or cancelled.
    if (sent.SentOrCancelled())
        host.Box("이미 발송됐거나 취소된 예약 문자입니다.", HistoryBox::Exclamation);
    else
        host.Box("예약 문자 정보를 불러오는데 실패하였습니다.", HistoryBox::Exclamation);
    return false;
}

} // namespace

void CancelReservedRow(const CSmsLogTbData &row, IReservedRowHost &host)
{
    CSmsLogTbData detail;
    if (!FetchReservation(row, host, true, detail))
        return;
    std::set<int64_t> members;
    std::map<std::string, std::string> names;
    host.GroupMembers(row.m_llSmsLogNo, members, names);
    // The members name the first message of each batch: for a short message
    // its cancel takes the batch's whole group, but the service cancels a
    // long message by its own number alone, so each recorded one is
    // cancelled.
    if (row.m_nSmsType != 1 && !members.empty()) {
        std::set<int64_t> messages;
        host.GroupMessages(row.m_llSmsLogNo, messages);
        if (!messages.empty())
            members = std::move(messages);
    }
    const ReserveCancelOutcome outcome =
        CancelReservation(row, detail, members, host, [&host](const char *question) { return host.Ask(question); });
    if (outcome == ReserveCancelOutcome::Declined)
        return;
    if (outcome == ReserveCancelOutcome::PartlyFailed)
        host.Box("예약 문자 취소에 실패한 이력이 있습니다.\n프로그램 재시작 후 다시 시도해주십시오.",
                 HistoryBox::Exclamation);
    else if (outcome == ReserveCancelOutcome::NothingLeft)
        host.Box("이미 발송됐거나 취소된 예약 문자입니다.", HistoryBox::Exclamation);
    else
        host.Box("예약 문자 발송이 취소되었습니다.", HistoryBox::Information);
    host.EndReserveEditMode();
    host.ReloadReserved();
}

void EditReservedRow(const CSmsLogTbData &row, IReservedRowHost &host)
{
    host.EndReserveEditMode();
    CSmsLogTbData detail;
    if (!FetchReservation(row, host, false, detail))
        return;
    std::set<int64_t> members;
    std::map<std::string, std::string> names;
    host.GroupMembers(row.m_llSmsLogNo, members, names);
    const std::string text = CrLfLineBreaks(detail.m_strMessage);
    if (members.empty()) {
        // Not recorded here: the whole group changes, addressed to the
        // row's callee alone.
        if (!host.Ask(kReserveEditGroupQuestion))
            return;
        members.insert(detail.m_llSmsLogNo);
        host.BeginReserveEdit(row.m_nSmsType, members, text);
        host.AddressOne(IsolatedNameWithNumber(row.m_strPeerName, row.m_strCalleePhone), row.m_strCalleePhone);
        return;
    }
    host.BeginReserveEdit(row.m_nSmsType, members, text);
    std::vector<std::pair<std::string, std::string>> recipients;
    for (const auto &[number, name] : names) // in ascending order of the number text
        recipients.emplace_back(IsolatedNameWithNumber(name, number), number);
    host.AddressMembers(recipients);
}
