// The import buttons' first question: a file of the PC or the data server's
// copy of the user's backup.
#include "CHalvickDlg.h"
#include "CMainAddressbookHost.h"

#include "CUserDataImportFromDlg.h"
#include "MessageBoxes.h"
#include "app_titles.h"

// Gives the chooser's m_nImportFrom after OK and -1 for any other way of closing it, so a caller
// has to take -1 as no choice made.
int CHalvickDlg::ChooseUserDataImportSource(wxWindow *page, const std::string &strServerItemText)
{
    CUserDataImportFromDlg::Host host;
    // A function and not a copy of the flags: they are read when the chooser asks, so a change
    // made while it is open is seen.
    host.state = [this] {
        return ImportSourceState{m_values.tokens.bNoVersionServer, m_ProgramUserOptData.m_nUseUserDataBackup,
                                 UserDataServer_BackupServiceEnabled()};
    };
    // The options window opens from a later turn of the event loop, not inside the chooser's own
    // call. nTab is captured by value because the outer call has ended by then.
    host.openOptions = [this](int nTab) { CallAfter([this, nTab] { Popup_ProgramUserOpt(nTab); }); };
    // Only a question has a Yes button, so a plain notice gives false.
    host.message = [](wxWindow *owner, const std::string &text, bool bQuestion) {
        return ShowMessageBox(owner, text, kProductTitle,
                              bQuestion ? (wxYES_NO | wxICON_QUESTION) : (wxOK | wxICON_INFORMATION)) == wxID_YES;
    };
    CUserDataImportFromDlg chooser(page, std::move(host));
    chooser.m_strServerItemText = strServerItemText;
    if (chooser.DoModal() != wxID_OK)
        return -1;
    return chooser.m_nImportFrom;
}

int CMainAddressbookHost::ChooseImportSource(wxWindow *page, const std::string &strServerItemText)
{
    return m_dlg.ChooseUserDataImportSource(page, strServerItemText);
}

int CMainAddressbookHost::DownloadUserDataFile(const std::string &strKind, CDecryptedBackupFolder &scratch,
                                               std::string &strPath, int &nErrDetail)
{
    return m_dlg.UserDataServer_DownloadFile(strKind, scratch, strPath, nErrDetail);
}

bool CMainAddressbookHost::KeepsUserDataFiles()
{
    return m_dlg.StartValues().tokens.bKeepUserDataFiles;
}
