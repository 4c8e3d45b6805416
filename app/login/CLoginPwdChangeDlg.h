// The password-change window: run modally by the login window when the
// service answers a login by asking for a new password. It first shows a
// notice with two choices (change now, or later); "change now" turns the same
// window into a form with the old password, the new one and its
// confirmation. It ends with wxID_OK after a change or a postponement, and
// with wxID_CANCEL only through the system's close.
#pragma once

#include "ILoginHost.h"

#include <wx/dialog.h>

#include <optional>
#include <string>

class CHoverButton;
class Q_Edit;
class wxStaticText;

class CLoginPwdChangeDlg : public wxDialog {
public:
    enum : int {
        IDC_BTN_OK = 1056,
        IDC_BTN_BACK = 1066,
        IDC_BTN_CHANGE_NOW = 1351,
        IDC_BTN_CHANGE_LATER = 1352,
        IDC_EDIT_OLD_PASSWORD = 1353,
        IDC_EDIT_NEW_PASSWORD = 1354,
        IDC_EDIT_CONFIRM_PASSWORD = 1355,
    };
    enum class Mode { Notice = 0, ChangeForm = 1 };
    static constexpr int kWidth = 300;
    static constexpr int kNoticeHeight = 240;
    static constexpr int kFormHeight = 320;
    // Characters each password box takes.
    static constexpr int kMaxPasswordChars = 50;

    // identifier: the part of the login identifier before "@", refused as a
    // new password; "" when the caller gives none.
    CLoginPwdChangeDlg(wxWindow *parent, ILoginHost &host, std::string identifier);
    ~CLoginPwdChangeDlg() override;

    Mode GetMode() const { return m_mode; }
    // The new password after a change the service accepted; the login
    // window's remembered password becomes it.
    const std::optional<std::string> &GetChangedPassword() const { return m_changedPassword; }

    void OnBnClicked_btnOk();
    void OnBnClicked_btnChangeLater();
    void OnBnClicked_btnChangeNow();
    void OnBnClicked_btnBack();

private:
    void CreateControls();
    void ShowMode(Mode mode);
    void Tell(const std::string &text, bool error);

    void OnPaint(wxPaintEvent &event);
    void OnButton(wxCommandEvent &event);
    void OnCharHook(wxKeyEvent &event);
    void OnClose(wxCloseEvent &event);

    ILoginHost &m_host;
    std::string m_strIdentifier;
    Mode m_mode = Mode::Notice;
    std::optional<std::string> m_changedPassword;

    wxStaticText *m_title = nullptr;
    wxStaticText *m_notice = nullptr;
    wxStaticText *m_labels[3] = {};
    wxStaticText *m_rules = nullptr;
    Q_Edit *m_editOld = nullptr;
    Q_Edit *m_editNew = nullptr;
    Q_Edit *m_editConfirm = nullptr;
    CHoverButton *m_btnChangeNow = nullptr;
    CHoverButton *m_btnChangeLater = nullptr;
    CHoverButton *m_btnOk = nullptr;
    CHoverButton *m_btnBack = nullptr;
};
