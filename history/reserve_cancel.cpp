/*
 * Reads a reservation from the service, looks up what became of one it no longer lists, and
 * cancels either a whole group or its members one by one. CancelReservation asks its question
 * before the first request, so a No leaves the service untouched. Each recorded member is read
 * with ReadReservation, with LookUpMessage as the fallback when that finds nothing, and the
 * results are summed into one outcome. A failing member does not stop the loop.
 */
#include "reserve_cancel.h"

namespace {

constexpr char kWho[] = "CQListItemDlg::OnBnClickedBtnReserveCancel()";

std::string Number(int64_t value)
{
    return std::to_string(static_cast<long long>(value));
}

} // namespace

bool ReadReservation(IReserveCancelService &service, int nSmsType, int64_t llSmsLogNo, CSmsLogTbData &detail, int &nRet)
{
    // detail has to come in fresh: a number left from an earlier read would make an empty list
    // look like a reservation.
    nRet = service.GetReserveLms(nSmsType, llSmsLogNo, detail);
    // An empty list leaves the record as it was made: no number, nothing
    // that a cancel could name.
    return nRet >= 0 && detail.m_llSmsLogNo != 0;
}

MessageAfterReservation LookUpMessage(IReserveCancelService &service, int64_t llSmsLogNo)
{
    CSmsLogTbData sent;
    MessageAfterReservation out;
    out.nRet = service.GetSms(llSmsLogNo, sent, out.nError);
    out.bAnswered = out.nError == 0;
    out.nSmsResult = sent.m_nSmsResult;
    return out;
}

ReserveCancelOutcome CancelReservation(const CSmsLogTbData &row, const CSmsLogTbData &detail,
                                       const std::set<int64_t> &members, IReserveCancelService &service,
                                       const std::function<bool(const char *question)> &ask)
{
    if (members.empty()) {
        if (!ask(kReserveCancelGroupQuestion))
            return ReserveCancelOutcome::Declined;
        return service.CancelReserveLms(detail.m_nSmsType, detail.m_strCalleePhone, detail.m_llSmsLogNo,
                                        detail.m_llReserveGroupNo) == 0
                   ? ReserveCancelOutcome::Cancelled
                   : ReserveCancelOutcome::PartlyFailed;
    }
    if (!ask(kReserveCancelMembersQuestion))
        return ReserveCancelOutcome::Declined;
    bool bFailed = false;
    int nCancelled = 0;
    for (const int64_t llMember : members) {
        // Made anew for each member, so that an empty list cannot leave the previous member's
        // number here and cancel that one twice.
        CSmsLogTbData member;
        int nRet = 0;
        if (!ReadReservation(service, row.m_nSmsType, llMember, member, nRet)) {
            service.Log(std::string(kWho) + " FAIL. Tellane_GetReserveLms nRet=" + std::to_string(nRet) +
                        ", m_llSmsLogNo=" + Number(llMember) + ", nError=0");
            const MessageAfterReservation sent = LookUpMessage(service, llMember);
            if (sent.SentOrCancelled()) {
                service.Log(std::string(kWho) + " FAIL. Tellane_GetSms_forRecvLms smsLogData->m_nSmsResult=" +
                            std::to_string(sent.nSmsResult) + ", nRet=" + std::to_string(sent.nRet) +
                            ", nError=" + std::to_string(sent.nError));
                // Does not count as a failure: with three members, one sent before and two
                // cancelled now, the outcome is still Cancelled.
                continue; // nothing left to cancel
            }
            // Still waiting, or the service could not tell: this member may
            // go out, so the cancel did not do what the user asked.
            service.Log(std::string(kWho) + " FAIL. 예약 문자를 확인하지 못함. m_llSmsLogNo=" + Number(llMember) +
                        ", m_nSmsResult=" + std::to_string(sent.nSmsResult) +
                        ", nError=" + std::to_string(sent.nError));
            bFailed = true;
            continue;
        }
        if (service.CancelReserveLms(member.m_nSmsType, member.m_strCalleePhone, member.m_llSmsLogNo,
                                     member.m_llReserveGroupNo) != 0)
            bFailed = true;
        else
            ++nCancelled;
    }
    // One failure outweighs every cancel that worked, since the user has to learn that a message
    // may still go out.
    if (bFailed)
        return ReserveCancelOutcome::PartlyFailed;
    return nCancelled > 0 ? ReserveCancelOutcome::Cancelled : ReserveCancelOutcome::NothingLeft;
}
