#include "reserve_cancel.h"

ReserveCancelOutcome CancelReservation(const CSmsLogTbData &row, const CSmsLogTbData &detail,
                                       const std::set<int64_t> &members, IReserveCancelService &service,
                                       const std::function<bool(const char *question)> &ask)
{
    bool bFailed = false;
    if (members.empty()) {
        if (!ask(kReserveCancelGroupQuestion))
            return ReserveCancelOutcome::Declined;
        bFailed = service.CancelReserveLms(detail.m_nSmsType, detail.m_strCalleePhone, detail.m_llSmsLogNo,
                                           detail.m_llReserveGroupNo) != 0;
    } else {
        if (!ask(kReserveCancelMembersQuestion))
            return ReserveCancelOutcome::Declined;
        for (const int64_t llMember : members) {
            CSmsLogTbData member;
            if (service.GetReserveLms(row.m_nSmsType, llMember, member) < 0)
                continue; // already sent or cancelled: nothing left to cancel
            if (service.CancelReserveLms(member.m_nSmsType, member.m_strCalleePhone, member.m_llSmsLogNo,
                                         member.m_llReserveGroupNo) != 0)
                bFailed = true;
        }
    }
    return bFailed ? ReserveCancelOutcome::PartlyFailed : ReserveCancelOutcome::Cancelled;
}
