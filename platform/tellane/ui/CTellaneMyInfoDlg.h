// The operator control's window of the user's own information: the main
// number, the lines' forwarding numbers, the thank-you templates and the
// password, in three sections. Modal; "저장" stores every change through the
// control (CTellaneMyInfo) and closes the window once all is stored; a
// problem keeps it open with what the user typed and says what to fix.
#pragma once

#include "TellaneMyInfo.h"

#include <wx/dialog.h>

#include <array>
#include <string>
#include <vector>

class wxButton;
class wxChoice;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;

class CTellaneMyInfoDlg final : public wxDialog {
public:
    static constexpr int IDC_SAVE = wxID_SAVE;
    static constexpr int IDC_CLOSE = wxID_CANCEL;

    // model outlives the window; loaded: whether Load read everything (if
    // not, the window says so and stores nothing).
    CTellaneMyInfoDlg(CTellaneMyInfo &model, bool loaded, MyInfoSection section);

    MyInfoSection Section() const;
    void SelectSection(MyInfoSection section);

    // The fields, for the tests and screenshots.
    wxChoice *MainNumberChoice() const { return m_pMainNumber; }
    wxTextCtrl *ForwardBox(size_t line) const { return m_forwardBoxes.at(line); }
    wxTextCtrl *SubjectBox(size_t slot) const { return m_subjectBoxes.at(slot); }
    wxTextCtrl *BodyBox(size_t slot) const { return m_bodyBoxes.at(slot); }
    wxTextCtrl *PasswordBox(MyInfoField field) const;
    wxButton *SaveButton() const { return m_pSave; }
    std::string StatusText() const;
    // Every page has been measured in view: the window has its final size.
    bool PagesMeasured() const { return m_bPagesMeasured; }

    // What "저장" does.
    void OnSave();

private:
    wxWindow *BuildGeneralPage(wxWindow *parent);
    wxWindow *BuildThankPage(wxWindow *parent);
    wxWindow *BuildPasswordPage(wxWindow *parent);
    void FillFromForm(const MyInfoForm &form);
    MyInfoForm ReadForm() const;
    void ShowProblem(const MyInfoProblem &problem);
    void ShowStatus(const std::string &text, bool error);
    void UpdateByteCount(size_t slot);
    wxWindow *FieldOf(const MyInfoProblem &problem) const;

    CTellaneMyInfo &m_model;
    wxNotebook *m_pBook = nullptr;
    bool m_bPagesMeasuring = false;
    bool m_bPagesMeasured = false;
    wxChoice *m_pMainNumber = nullptr;
    std::vector<wxTextCtrl *> m_forwardBoxes;
    std::array<wxTextCtrl *, kTellaneThankSlots> m_subjectBoxes{};
    std::array<wxTextCtrl *, kTellaneThankSlots> m_bodyBoxes{};
    std::array<wxStaticText *, kTellaneThankSlots> m_byteCounts{};
    wxTextCtrl *m_pOldPassword = nullptr;
    wxTextCtrl *m_pNewPassword = nullptr;
    wxTextCtrl *m_pConfirmPassword = nullptr;
    wxStaticText *m_pStatus = nullptr;
    wxButton *m_pSave = nullptr;
};
