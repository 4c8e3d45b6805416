// What a delete asks the service about a call or a message before it deletes
// it here.
#include "CCallLogService.h"

#include "TellaneResult.h"
#include "text_util.h"

int CCallLogService::Tellane_GetCallForDelete(int64_t llCallLogNo, CCallLogTbData &detail)
{
    std::string strInfoName, strCompany, strSpam;
    int nSpamCount = 0;
    int nErrDetail = 0;
    // A delete reads the call's number and recording only: naming its peer
    // would search the stored calls for the number's latest name once per
    // deleted call, a walk that grows with the history.
    const int nRet =
        ReadServiceCall(llCallLogNo, detail, strInfoName, strCompany, strSpam, &nSpamCount, &nErrDetail);
    if (nRet == -1 && m_tellane.GetLastResult() == kTellaneResultOk) {
        // The service answered, with nothing: it does not know the call.
        detail = CCallLogTbData{};
        return 0;
    }
    return nRet;
}

int CCallLogService::Tellane_GetSmsForDelete(int64_t llSmsLogNo, bool &bHeld)
{
    bHeld = true;
    WriteLog("CHalvickDlg::Tellane_GetSmsForDelete() llSmsLogNo=%lld", static_cast<long long>(llSmsLogNo));
    // Any message in the answer counts as held: nothing is deleted here
    // that the service may still have.
    if (m_tellane.GetSms(Int64ToString(llSmsLogNo)))
        return 0;
    const int32_t nLast = m_tellane.GetLastResult();
    WriteLog("CHalvickDlg::Tellane_GetSmsForDelete() EMPTY. GetLastResult=%d", nLast);
    if (nLast != kTellaneResultOk)
        return nLast != 0 ? nLast : -1;
    // The service answered, with nothing: it holds no such message.
    bHeld = false;
    return 0;
}
