#include "CCallLogService.h"

#include "TellaneResult.h"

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
