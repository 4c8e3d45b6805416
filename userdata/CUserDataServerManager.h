// The data-server client for one operation: made on the caller's stack,
// initialised with the user's identity, then any number of transfers. Its
// temporary files live in a private 0700 folder under random names and go
// with the object, unless the "[UDBF_LOG]" diagnosis asked to keep them.
#pragma once

#include "CDecryptedBackupFolder.h"
#include "CUserCallSettingData.h"
#include "IUserDataTransport.h"
#include "UserDataCryptFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CDailyLog;
class IUserDataTransport;

struct UserDataClientSettings {
    bool bNoVersionServer = false; // "[NO_VER_SRV]": no transfer is made
    bool bKeepFiles = false;       // "[UDBF_LOG]": temporary files stay
    std::string strTempBase;       // where the private folder is made
    std::string strCipherIdentifier;
    // Runs work that reaches nothing of the caller's but the operation's own
    // files (encrypting, decrypting, a transfer), while the caller's windows
    // stay painted; unset, the work runs in place.
    std::function<void(const std::function<void()> &work)> runAside = {};
};

class CUserDataServerManager {
public:
    CUserDataServerManager(IUserDataTransport &transport, UserDataClientSettings settings, CDailyLog &log);
    ~CUserDataServerManager();
    CUserDataServerManager(const CUserDataServerManager &) = delete;
    CUserDataServerManager &operator=(const CUserDataServerManager &) = delete;

    // 0; -100 member number not positive, identifier empty or over 50 bytes;
    // -101 key derivation failed (nErrDetail -203); -102 no private folder.
    int Init(int64_t llMiSeqNo, const std::string &strUserId, int &nErrDetail);

    int FileDownload(const std::string &strFileKind, const std::string &strFilePath);
    int FileUpload(const std::string &strFileKind, const std::string &strFilePath);
    int FileUpload_BackupFiles(const std::string &strAddressPath, const std::string &strCallMemoPath,
                               const std::string &strTodoPath);

    int Backup_toServer(const std::string &strAddressPath, const std::string &strCallMemoPath,
                        const std::string &strTodoPath, int &nErrDetail);
    int Getdown_fromServer(const std::string &strFileKind, const std::string &strPlainPath, int &nErrDetail);
    int Open_UserCallSettingData_fromServer(CUserCallSettingData &data, int &nErrDetail);
    // 0; -901 the file cannot be made; -902 encryption; -903 upload.
    int Save_UserCallSettingData_toServer(const CUserCallSettingData &data, int &nErrDetail);

    // A new empty 0600 file of the private folder; "" when there is none.
    std::string NewTempFile(const std::string &strExtension);
    const UserDataFileOwner &Owner() const { return m_owner; }
    bool KeepsFiles() const { return m_settings.bKeepFiles; }

private:
    void RunAside(const std::function<void()> &work) const;
    int Upload(const char *pszWhere, const std::string &path, std::vector<UserDataUploadPiece> pieces);
    void Remove(const std::string &path) const;

    IUserDataTransport &m_transport;
    UserDataClientSettings m_settings;
    CDailyLog &m_log;
    UserDataFileOwner m_owner;
    std::unique_ptr<CDecryptedBackupFolder> m_pTemp;
};
