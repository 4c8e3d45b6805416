// The options window: three tabs (the popup page, automatic data backup,
// the kind-guide page) over one OK that saves only the tab that is shown.
// Modeless; the main window creates it once and shows it again on each
// opening. The decisions of OK live in RunOptionsSave.
#pragma once

#include "CMouseCapture.h"
#include "CProgramUserOptUserCustomMent.h"
#include "OptionsWindowSupport.h"
#include "options_save_flow.h"

#include <wx/dialog.h>

class CHoverButton;
class CProgramUserOptCIDDlg;
class CProgramUserOptData;
class CProgramUserOptUserCustom;
class IOptionsHost;
class wxRadioButton;

class CProgramUserOptDlg final : public wxDialog, public IGuidePickerLock {
public:
    static constexpr int IDC_TAB_CID = 1057;
    static constexpr int IDC_TAB_USERCUSTOM = 1058;
    static constexpr int IDC_TAB_DATASAVE = 1067;
    static constexpr int IDC_OK = 1056;
    static constexpr int IDC_CANCEL = 1066;
    static constexpr int IDC_CLOSE = 1012;
    static constexpr int IDC_BACKUP_ON = 1178;
    static constexpr int IDC_BACKUP_OFF = 1179;

    CProgramUserOptDlg(wxWindow *parent, IOptionsHost &host);

    void SetUserOptData(const CProgramUserOptData &record);
    void ShowTab(int tab);
    int CurrentTab() const { return m_nTab; }
    void OnBnClicked_btnTabCid();
    void OnBnClicked_btnTabDataSave();
    void OnBnClicked_btnTabUserCustom();
    // The result says what became of the window (kept open, or hidden).
    OptionsSaveEnd OnBnClicked_btnOk();
    void OnBnClicked_btnCancel();
    // The end of the program: the start entry is written again from the
    // stored switch. Called by the main window before it destroys this one.
    void OnProgramEnd();

    CProgramUserOptCIDDlg *CidPage() const { return m_pCidPage; }
    CProgramUserOptUserCustom *UserCustomPage() const { return m_pUserCustomPage; }
    wxRadioButton *BackupOn() const { return m_pBackupOn; }
    wxRadioButton *BackupOff() const { return m_pBackupOff; }
    CHoverButton *TabButton(int tab) const;

    // IGuidePickerLock
    bool IsCustomMentIconOpen() const override { return m_bCustomMentIconOpen; }
    void LockForIconPicker() override;
    void ReleasePickerLock() override;
    void FocusOptionsWindow() override;

private:
    void CreateCidPage();
    void CreateUserCustomPage();
    bool CollectShownTab(CProgramUserOptData &record);
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);

    IOptionsHost &m_host;
    COptionsPrompt m_prompt{this};
    int m_nTab = 1;
    bool m_bCustomMentIconOpen = false;
    CProgramUserOptCIDDlg *m_pCidPage = nullptr;
    CProgramUserOptUserCustom *m_pUserCustomPage = nullptr;
    CHoverButton *m_pTabCid = nullptr;
    CHoverButton *m_pTabUserCustom = nullptr;
    CHoverButton *m_pTabDataSave = nullptr;
    wxRadioButton *m_pBackupOn = nullptr;
    wxRadioButton *m_pBackupOff = nullptr;
    bool m_bDragging = false;
    wxPoint m_ptDragOffset;
    // Held while the body moves the window.
    CMouseCapture m_capture{this, [this] { m_bDragging = false; }};
};
