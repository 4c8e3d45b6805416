#include "CCallLogService.h"

#include "TellaneResult.h"

int CCallLogService::Tellane_GetCallForDelete(int64_t llCallLogNo, CCallLogTbData &detail)
{
    std::string strCompany, strSpam;
    int nSpamCount = 0;
    int nErrDetail = 0;
    const int nRet = Tellane_GetCall(llCallLogNo, detail, strCompany, strSpam, &nSpamCount, &nErrDetail);
    if (nRet == -1 && m_tellane.GetLastResult() == kTellaneResultOk) {
        // The service answered, with nothing: it does not know the call.
        detail = CCallLogTbData{};
        return 0;
    }
    return nRet;
}
