#include "reserved_row_commands.h"
#include "bidi_isolate.h"

#include "text_util.h"

namespace {

// The reservation as the service lists it; false (after the box that says
// why) when it lists it no more.
bool FetchReservation(const CSmsLogTbData &row, IReservedRowHost &host, bool bCancel, CSmsLogTbData &detail)
{
    const int nRet = host.GetReserveLms(row.m_nSmsType, row.m_llSmsLogNo, detail);
    if (nRet >= 0)
        return true;
    const std::string who = bCancel ? "CQListItemDlg::OnBnClickedBtnReserveCancel()" : "CQListItemDlg::OnBnClickedBtnReserveEdit()";
    host.Log(who + " FAIL. Tellane_GetReserveLms Result=" + std::to_string(nRet) +
             ", m_llSmsLogNo=" + std::to_string(row.m_llSmsLogNo) + ", nError=0");
    CSmsLogTbData sent;
    const int nGet = host.GetSms(row.m_llSmsLogNo, sent);
    host.Log(who + (bCancel ? " FAIL. Tellane_GetSms_forRecvLms Result=" : " FAIL. Tellane_GetSms_forRecvSms Result=") +
             std::to_string(nGet) + ", nError=0");
    if (sent.m_nSmsResult != 0 && sent.m_nSmsResult != 2200)
        host.Box("예약 문자 정보를 불러오는데 실패하였습니다.", HistoryBox::Exclamation);
    else
        host.Box("이미 발송됐거나 취소된 예약 문자입니다.", HistoryBox::Exclamation);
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
    const ReserveCancelOutcome outcome =
        CancelReservation(row, detail, members, host, [&host](const char *question) { return host.Ask(question); });
    if (outcome == ReserveCancelOutcome::Declined)
        return;
    if (outcome == ReserveCancelOutcome::PartlyFailed)
        host.Box("예약 문자 취소에 실패한 이력이 있습니다.\n프로그램 재시작 후 다시 시도해주십시오.",
                 HistoryBox::Exclamation);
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
        const std::string label =
            row.m_strPeerName.empty() ? row.m_strCalleePhone : IsolateDirection(row.m_strPeerName) + "(" + row.m_strCalleePhone + ")";
        host.AddressOne(label, row.m_strCalleePhone);
        return;
    }
    host.BeginReserveEdit(row.m_nSmsType, members, text);
    std::vector<std::pair<std::string, std::string>> recipients;
    for (const auto &[number, name] : names) // in ascending order of the number text
        recipients.emplace_back(name.empty() ? number : name + "(" + number + ")", number);
    host.AddressMembers(recipients);
}
