// The confirmation shown before the personal address book is backed up to
// the service or restored from it. Modeless, captionless, on white; the
// answer reaches the opener through m_fnResult (1 "확인", 2 "취소"), then the
// window destroys itself. Enter and Escape hide it without an answer (the
// next confirmation destroys it); the close box ends it without one.
// Destroyed by the opener while the answer runs, it only hides and goes once
// the answer has returned.
#pragma once

#include "CBodyDrag.h"
#include "addressbook_backup_layout.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

class CHoverButton;
class wxStaticText;

class CAddressbookBackupDlg : public wxDialog {
public:
    static constexpr int IDC_BTN_OK = 1056;
    static constexpr int IDC_BTN_CANCEL = 1066;

    explicit CAddressbookBackupDlg(wxWindow *pParent);

    void SetBackupInfo(int nCount, const std::string &strDate);
    void SetBackupInfo_NoData();
    void SetRestoreInfo(int nCount, const std::string &strLocation, const std::string &strDate);
    void SetRestoreInfo_NoData();

    bool Destroy() override;

    std::function<void(int)> m_fnResult;

    const std::vector<wxStaticText *> &Texts() const { return m_texts; }

    void OnBnClicked_btnOk();
    void OnBnClicked_btnCancel();

private:
    void Apply(const BackupLayout &layout);
    void PlaceWindow(int cx, int cy);
    void Answer(int nAnswer);

    std::vector<wxStaticText *> m_texts;
    CHoverButton *m_btnOk = nullptr;
    CHoverButton *m_btnCancel = nullptr;
    std::unique_ptr<CBodyDrag> m_drag;
    bool m_bAnswered = false;
    // True while m_fnResult runs.
    bool m_bInAnswer = false;
};
