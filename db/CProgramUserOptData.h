// The user's options: caller popups, the kind-guide popup and its texts,
// automatic backup, start with the desktop session and automatic login.
// Kept in the settings table; the start switch also writes the Run entry.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CQDBManager;
class CRegistry;

// What the options record needs of the main window.
class IUserOptHost {
public:
    virtual ~IUserOptHost() = default;
    virtual CQDBManager& GetDB() = 0;
    // The identifier the login window holds; "" before it exists.
    virtual std::string GetLoginUserID() = 0;
    // The program folder, ending in "/".
    virtual std::string GetModuleFolder() = 0;
    virtual CRegistry& GetRegistry() = 0;
    // The login window's password, encrypted; "" when that failed.
    virtual void GetEncryptedPassword(std::string& out) = 0;
    virtual void LoginDlg_ClearPassword() = 0;
    virtual void LoginDlg_RestorePassword() = 0;
};

class CProgramUserOptData {
public:
    static constexpr const char* kGroup = "PROGRAM_USER_OPT";

    CProgramUserOptData() = default;
    CProgramUserOptData(const CProgramUserOptData& other);
    CProgramUserOptData& operator=(const CProgramUserOptData& other);

    void Load_fromDB(IUserOptHost& host);
    // 0, or the code of the first failed store: its database result minus
    // its position (1 to 10) times 10000.
    int Save_toDB(IUserOptHost& host);
    static bool SetAutoRun(IUserOptHost& host, bool on);
    static bool SetAutoRun_AllUsers(IUserOptHost& host, bool on);

    bool operator==(const CProgramUserOptData& other) const;
    bool operator!=(const CProgramUserOptData& other) const { return !(*this == other); }

    int m_nCidPopupEnable = 2;
    int m_nCidPopupTime = 20;
    int m_nCidSize = 2;
    int m_nCidDisplayMode = 1;
    int m_nCidStartPos = 1;
    int m_nCidAutoClose = 1;
    int m_nUseUserDataBackup = 0;
    std::string m_strMyProfile_Dept;
    std::string m_strMyProfile_Name;
    std::unique_ptr<std::vector<std::string>> m_pArrCustomGuide;
    std::unique_ptr<std::vector<std::string>> m_pArrCustomMent;
    std::unique_ptr<std::vector<std::string>> m_pArrCustomImage;
    int m_nCallStepInterval = 3;
    int m_nIsCustomMent = 0;
    int m_nCidType = 1;
    int m_nAutoRun = -1;
    int m_nAutoLogin = -1;

private:
    void Repair();
};
