// The operator control as the program calls it: the control's methods with
// their names and argument kinds. A status result of 200 means success; after
// any other result GetLastResult gives the detail of the failure on the
// calling thread. Calls are synchronous and come from the main thread and the
// recording download thread; every implementation is safe for that.
//
// Failures of the call itself (the service cannot be reached, or its answer
// cannot be used): a status method returns the detail code (TellaneResult.h)
// unless its descriptor names another value, a text method "", a list method
// no data; GetLastResult then gives the detail code.
#pragma once

#include "TellaneValue.h"

#include <cstdint>
#include <string>

class ITellane {
public:
    virtual ~ITellane() = default;

    // 1: starts a login; 200 accepted (the Login event confirms it).
    virtual int32_t Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                          const std::string &strUserPassword) = 0;
    // 2: ends the login held at another PC and logs in here; 200 on success.
    virtual int32_t LoginKickOut() = 0;
    // 3
    virtual void Logout() = 0;
    // 6: the user's lines (HVDUserPhoneData); no data or empty when none.
    virtual HVDList GetUserPhoneList() = 0;
    // 17: the path of the loaded control module.
    virtual std::string GetModulePath() = 0;
    // 48: asks for a new line.
    virtual int32_t LineJoin(const std::string &strAuthKey) = 0;
    // 71: the control's own password-recovery window.
    virtual void FindPasswdEx(int32_t nType) = 0;
    // 72: the control's own sign-up window.
    virtual void UserJoinEx(int32_t nType) = 0;
    // 83: one environment value, e.g. ("AUTH", "SEQNO").
    virtual std::string GetEnv(const std::string &strSection, const std::string &strKey) = 0;
    // 87: address-book feature bits (1 shared, 2 company, 4 personal backup).
    virtual int32_t GetAddressbookAuth() = 0;
    // 103
    virtual int32_t ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd) = 0;
    // 104
    virtual int32_t ChangePasswdLater() = 0;
    // 120: thank-you templates (HVDValueData with texts "subject", "body").
    virtual HVDList GetSmsThankList() = 0;
    // 121: the detail of the last call made on this thread.
    virtual int32_t GetLastResult() = 0;
    // 127: call-end announcements of a line (HVDValueData with "id", "text").
    virtual HVDList GetCallTerminateMent(const std::string &strSvcNum) = 0;
};
