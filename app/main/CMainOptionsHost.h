// What the options window needs of the main window.
#pragma once

#include "IOptionsHost.h"

// Lets the options window work through an interface, with the main window behind it as the one
// holder of the data.
class CHalvickDlg;

class CMainOptionsHost final : public IOptionsHost {
public:
    // Only a reference is kept, so dlg must outlive this object.
    explicit CMainOptionsHost(CHalvickDlg &dlg) : m_dlg(dlg) {}
    IUserOptHost &UserOptHost() override;
    // Returns a reference that can be written through, not a copy.
    CProgramUserOptData &MainOptions() override;
    int64_t GetMiSeqNo() override;
    bool NoVersionServer() override;
    int UserDataServer_BackupProcess(int forced, int skipEmpty, int showMessages) override;
    int UserDataServer_Upload_UserMyInfo(const CProgramUserOptData &options, int checkUserDataFlag) override;
    void ApplyCidOptions(int nCidType, int nCidSize, int nCidDisplayMode, int nCidStartPos,
                         int nCidAutoClose) override;
    void WriteLog(const std::string &line) override;

private:
    CHalvickDlg &m_dlg;
};
