// The call-memo synchronisation event goes to the history work, which queues it.
#include "CTellaneService.h"

// Hands a call-memo change on unaltered, with its arguments in the order they came, to the sync
// object reached through m_pCallLog, which has to be set before the first such event arrives.
void CTellaneService::OnSyncCallMemo(int32_t nMode, int16_t nCmType, const std::string &sCmSeqno,
                                     const std::string &sClSeqno, const std::string &sCaller,
                                     const std::string &sCallee, const std::string &sCallName,
                                     const std::string &sCallGroup, const std::string &sProgGroup,
                                     const std::string &sMemo, const std::string &sIDate, const std::string &sUDate)
{
    m_pCallLog->MemoSync().OnEvent_Tellane_SyncCallMemo(nMode, nCmType, sCmSeqno, sClSeqno, sCaller, sCallee, sCallName,
                                                        sCallGroup, sProgGroup, sMemo, sIDate, sUDate);
}
