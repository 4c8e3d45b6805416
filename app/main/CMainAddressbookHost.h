// The main window as the address-book windows see it (IAddressbookPageHost):
// the dial pad, the message panel, click-to-call, the block window and the
// postal-code search; and the page it hosts in its tab area.
#pragma once

#include "CAddressbookMngDlg.h"
#include "IAddressbookPageHost.h"
#include "IPostalSearchTarget.h"

#include <wx/weakref.h>

class CHalvickDlg;
class CPostalSearchWebFrameDlg;

class CMainAddressbookHost final : public IAddressbookPageHost, private IPostalSearchTarget {
public:
    explicit CMainAddressbookHost(CHalvickDlg &dlg) : m_dlg(dlg) {}

    CAddressbookService &Facade() override;
    CQDBManager &Db() override;
    CDailyLog &Log() override;
    int AddressbookAuth() override;
    bool NoVersionServer() override;
    std::string UserID() override;
    std::string CallerPhone() override;
    void SetDialNumber(const std::string &strNumber) override;
    void SmsAddRecipients(const ItemList &entries) override;
    void ShowSmsPanel() override;
    void SmsClearRecipients() override;
    void CallStart(const std::string &strCaller, const std::string &strCallee) override;
    void PopupSmsDevice(const std::string &strLabel, const std::string &strPhone) override;
    void ShowToast(const std::string &text, int width, int height, int milliseconds) override;
    void Progress_Begin(int total, const std::string &text) override;
    void Progress_End() override;
    wxPoint MainAreaPos(int width, int height) override;
    void ReGetAddress(int nAgType) override;
    void ReSyncAddress(int nAgType) override;
    int BackupNow() override;
    void OpenOptions(int nTab) override;
    void ExportToCloud() override;
    void ImportFromCloud() override;
    void PostalSearch(wxWindow *pEntryWindow, PostalFill fill) override;
    void PopupAddressBlock(wxWindow *pEntryWindow, const std::string &strNumber) override;
    void GetBlockList(CAddressBlockDataList &list) override;
    int ChooseImportSource(wxWindow *page, const std::string &strServerItemText) override;
    bool KeepsUserDataFiles() override;
    int DownloadUserDataFile(const std::string &strKind, CDecryptedBackupFolder &scratch, std::string &strPath,
                             int &nErrDetail) override;

private:
    void SetPostalSearchResult(const std::string &strZoneCode, const std::string &strAddress) override;

    CHalvickDlg &m_dlg;
    // The search window of the entry window that asked last, and where its
    // result goes.
    wxWeakRef<CPostalSearchWebFrameDlg> m_pPostalDlg;
    PostalFill m_postalFill;
};

// The page with the host it is built on (the host is made first).
struct CMainAddressbookHostHolder {
    explicit CMainAddressbookHostHolder(CHalvickDlg &dlg) : m_host(dlg) {}
    CMainAddressbookHost m_host;
};

class CMainAddressbookPage final : private CMainAddressbookHostHolder, public CAddressbookMngDlg {
public:
    CMainAddressbookPage(wxWindow *parent, CHalvickDlg &dlg)
        : CMainAddressbookHostHolder(dlg), CAddressbookMngDlg(parent, m_host)
    {
    }
};
