#include "CRecordWindows.h"

#include "daily_log.h"

void CRecordWindows::ShowAiMemoPopup(const CCallLogTbData &call, const std::string &)
{
    m_log.WriteF("CHalvickDlg::RecvCid_Call(41) 준비중. llCallLogNo=%lld", static_cast<long long>(call.m_llCallLogNo));
}

void CRecordWindows::AIScript_Open(const AIScriptWindowFields &fields)
{
    m_log.WriteF("CAIScriptDlg 준비중. llCallLogNo=%lld, nIndex=%d, nLastIndex=%d",
                 static_cast<long long>(fields.llCallLogNo), fields.nIndex, fields.nLastIndex);
}
