#include "CRecordWindows.h"

#include "daily_log.h"

void CRecordWindows::ShowAiMemoPopup(const CCallLogTbData &call, const std::string &strEventData)
{
    m_popups.RecvCid_Call({CIDKIND_AIMEMO_SYNC, call.m_strCallerPhone, call.m_strCalleePhone, call.m_llCallLogNo,
                           call.m_strCallTime, call.m_nCallResult, 0, "", "", "", 0, strEventData, false});
}

void CRecordWindows::AIScript_Open(const AIScriptWindowFields &fields)
{
    m_log.WriteF("CAIScriptDlg 준비중. llCallLogNo=%lld, nIndex=%d, nLastIndex=%d",
                 static_cast<long long>(fields.llCallLogNo), fields.nIndex, fields.nLastIndex);
}
