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

#include "TellaneAddressFields.h"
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
    // 24: the child groups of a group (HVDAddressGroupData); no data when none.
    virtual HVDList GetAddressGroupList(int16_t nAgType, const std::string &sAgParentNo) = 0;
    // 25: the entries of a group (HVDAddressData); no data when none.
    virtual HVDList GetAddressDataList(int16_t nAgType, const std::string &sAgNo) = 0;
    // 26: the new entry's key as decimal text; "-1" or "0" a transient failure.
    virtual std::string NewAddressData(int16_t nAgType, const std::string &sAgNo, const TellaneAddressFields &f) = 0;
    // 27: 200 accepted, 0 a transient failure.
    virtual int32_t EditAddressData(int16_t nAgType, const std::string &sAgNo, const std::string &sArNo,
                                    const TellaneAddressFields &f) = 0;
    // 28: 200 accepted, 0 a transient failure.
    virtual int32_t DelAddressData(int16_t nAgType, const std::string &sAgNo, const std::string &sArNo) = 0;
    // 30: the new group's number as decimal text.
    virtual std::string NewAddressGroup(int16_t nAgType, const std::string &sAgName,
                                        const std::string &sAgParentNo) = 0;
    // 31: 200 accepted.
    virtual int32_t EditAddressGroup(int16_t nAgType, const std::string &sAgName, const std::string &sAgParentNo,
                                     const std::string &sAgNo) = 0;
    // 32: 200 or 4401 done, 0 a transient failure.
    virtual int32_t DelAddressGroup(int16_t nAgType, const std::string &sAgNo) = 0;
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
    // 101: 200 when the service will send the whole book again as events.
    virtual int32_t ReSyncAddress(int16_t nAgType) = 0;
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
    // 132: stores the text given by AddressXmlImport as the backup copy.
    virtual int32_t AddressRemoteBackup(int16_t nAgType) = 0;
    // 133: restores the backup described by the value of
    // AddressRemoteBackupInfo; the outcome is GetLastResult.
    virtual int32_t AddressRemoteRecover(int16_t nAgType, const HVDObject &backupInfo) = 0;
    // 134: the backup's "device", "from", "date" and "count" (HVDValueData);
    // nullopt when the control gave no object. GetLastResult: 200, 300 none.
    virtual std::optional<HVDObject> AddressRemoteBackupInfo(int16_t nAgType) = 0;
    // 135: hands the service the backup document's text.
    virtual int32_t AddressXmlImport(int16_t nAgType, const std::string &sXml) = 0;
};
