// Requests about calls and lines that the call-settings windows make: an
// entry of a line's block list, and the extension, the cancelled automatic
// end and the forced end of a call that the service is about to end. Each
// is one synchronous control call; the windows read the results.
// Owned by CTellaneService. Main thread only.
#pragma once

#include "ITellane.h"

#include <cstdint>
#include <string>

class CDailyLog;

class CCallControlService {
public:
    CCallControlService(ITellane &tellane, CDailyLog &log) : m_tellane(tellane), m_log(log) {}

    // 0 on 200, -1 on 0, otherwise the control's result (4110: the line may
    // not block calls; 1600: the network failed).
    int Tellane_SetBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                             const std::string &strBlockPhone);
    // The control's result unchanged: 200 done, 300 no such call, 301 no
    // permission, 400 a bad argument, 499 the session, 500 the network.
    int Tellane_CallExtend(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType,
                           int16_t nSeconds);
    int Tellane_CallTerminateCancel(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType);
    int Tellane_CallForceEnd(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType,
                             const std::string &strMentId);

private:
    ITellane &m_tellane;
    CDailyLog &m_log;
};
