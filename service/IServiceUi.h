// What the facade needs of the windows. The main window implements it (wx
// message boxes, its toast, wxTimers keyed by the designed timer ids, queued
// events for the posted messages); tests fake it. Every call comes on the main
// thread.
#pragma once

#include <cstdint>
#include <string>

class IServiceUi {
public:
    enum class MsgBoxKind {
        Information,   // information icon, OK
        QuestionYesNo, // question icon, Yes and No
        Error,         // error icon, OK
        QuestionOk,    // question icon, OK
    };
    enum class MsgBoxAnswer { Ok, Yes, No };

    virtual ~IServiceUi() = default;

    // Modal over the main window and top-most; returns the button chosen.
    virtual MsgBoxAnswer MessageBox(const std::string &text, const std::string &caption, MsgBoxKind kind) = 0;
    // The auto-closing toast, shown without taking the focus.
    virtual void ShowUserMsg(const std::string &text, int width, int height, int milliseconds) = 0;

    // One-shot timers of the main window by their ids (ServiceUiIds.h).
    virtual void SetTimer(int timerId, int milliseconds) = 0;
    virtual void KillTimer(int timerId) = 0;
    // Queued to the main window; handled after the current handler returns.
    virtual void PostMessage(int message, intptr_t wParam, intptr_t lParam) = 0;

    // The progress window of the login: shown with a total, a text and a
    // position; ended (a no-op when it is not shown).
    virtual void Progress_Begin(int total, const std::string &text, int position) = 0;
    virtual void Progress_End() = 0;
    // Long work between the control's calls and the data file's statements
    // (a whole history's records made into rows) calls it as often as it
    // likes: the windows repaint now and then, and nothing else runs.
    virtual void PaceLongWork() {}

    // The main window's post-login loading (options, lines, histories, memos,
    // pages, address book, timers).
    virtual void LoadData() = 0;
    // Closes and clears the windows and page contents of the logged-in user.
    virtual void Logout_ResetUserSession() = 0;
    // The tray icon and its tip from the login state.
    virtual void TrayIcon_Update() = 0;
    // The connection-status button: its bitmap and tooltip, then a redraw.
    virtual void SetConnectStatusButton(int bitmapId, const std::string &tooltip) = 0;
    // The text of the user's lines in the main window.
    virtual void SetUserPhoneStatusText(const std::string &text) = 0;
    // The user's lines were reloaded: the dial pad's caller numbers, the
    // compose panel's reply numbers, signatures and recent recipients, and the
    // history pages' line lists and call classes read them again.
    virtual void UserPhoneList_Changed() = 0;
    // What the session could not read was read again after the link came
    // back (bits of SessionGap): the pages that show it read it anew.
    virtual void SessionDataReadAgain(unsigned readKinds) = 0;
    // Closes the address book's open entry windows (before a logout).
    virtual void Addressbook_CloseEntryWindows() = 0;

    // The identifier the login window holds; "" when there is no login window.
    virtual std::string LoginDlg_GetUserID() = 0;
    // Empties the login window's password box and the password it holds.
    virtual void LoginDlg_ClearPassword() = 0;
    // A notice inside the login window, kept until the next login attempt.
    virtual void LoginDlg_ShowNotice(const std::string &text) = 0;
};
