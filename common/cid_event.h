// One call event as the facade hands it to the caller popups, and the popup
// kinds: shared by the facade, which decides what to show, and the popup
// manager, which shows it.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int CIDKIND_CALL_RECV = 1;
inline constexpr int CIDKIND_CALL_SEND = 11;
inline constexpr int CIDKIND_SMS = 2;
inline constexpr int CIDKIND_MMS = 21;
inline constexpr int CIDKIND_AIMEMO = 4;
inline constexpr int CIDKIND_AIMEMO_SYNC = 41;

// One call event for RecvCid_Call.
struct CidCallEvent {
    int nCidKind = CIDKIND_CALL_RECV;
    std::string strCallerPhone;
    std::string strCalleePhone;
    int64_t llLogNo = 0;
    std::string strLogTime;
    int nCallResult = 0;
    int nUserPhoneState = -1;
    std::string strForwardPhone;
    std::string strCallerInfoSpamDesc;
    std::string strCallerInfoCompanyName;
    int nCallerInfoSpamCount = 0;
    std::string strEventData;
    bool bIsCallForceEnd = false;
};
