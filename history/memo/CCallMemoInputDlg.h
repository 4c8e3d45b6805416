// The editor of one call memo: kind, class, progress, author, age, title and
// text. One instance, owned by the main window, created at the first memo
// opened and hidden (not destroyed) by OK, Cancel, Escape and Enter.
#pragma once

#include "CBodyDrag.h"
#include "CCallMemoEditorCore.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>

class CHoverButton;
class CImageComboBox;
class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CCallMemoInputDlg : public wxDialog {
public:
    static constexpr int IDC_BTN_OK = 1056;
    static constexpr int IDC_BTN_CANCEL = 1066;

    CCallMemoInputDlg(wxWindow *pParent, CQDBManager &db, CDailyLog &log, ICallMemoRequests &requests);

    // Fills the window for a memo; when it shows another memo with input not
    // yet saved, asks first and keeps that input on No (returns false).
    bool OpenMemo(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                  const std::string &strCallTime, const CCallMemoTbData *pRecord);
    void SetCallClassNames(std::map<int, std::string> names);
    void InitCallClass();
    void InitMemoProgress();
    // After a save that stored a class or a progress (the lists reload).
    void SetOnSideStored(std::function<void()> fn) { m_onSideStored = std::move(fn); }
    // Asks for the main window's call-class editor.
    void SetOnCallClassSetting(std::function<void()> fn) { m_onCallClassSetting = std::move(fn); }

    void OnBnClicked_btnOk();
    CallMemoEditorInput ReadInput() const;
    CCallMemoEditorCore &Core() { return m_core; }
    CImageComboBox &ClassList() { return *m_class; }
    CImageComboBox &ProgressList() { return *m_progress; }

private:
    void Fill(const CallMemoEditorView &view);
    void FocusField(CallMemoField field);

    CCallMemoEditorCore m_core;
    wxStaticText *m_title = nullptr;
    wxStaticText *m_time = nullptr;
    wxRadioButton *m_radioPrivate = nullptr;
    wxRadioButton *m_radioShared = nullptr;
    CImageComboBox *m_class = nullptr;
    CImageComboBox *m_progress = nullptr;
    wxComboBox *m_author = nullptr;
    wxTextCtrl *m_age = nullptr;
    wxTextCtrl *m_memoTitle = nullptr;
    wxTextCtrl *m_memoText = nullptr;
    std::unique_ptr<CBodyDrag> m_drag;
    std::function<void()> m_onSideStored;
    std::function<void()> m_onCallClassSetting;
};
