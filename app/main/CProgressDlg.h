// The progress window of the main window's long operations (the login and
// the loading after it, later downloads and deletions).
//
// It lives on the main thread, like the operation it shows: the operation
// calls SetTotal/SetPos/StepIt/SetText as it goes and Poll() at the points
// where it tests m_bCancel. Poll lets the windows repaint and this one take a
// click on Cancel, and nothing else (RepaintWindowsOnly): other windows are
// disabled while it is shown, and queued events and timers of the program
// wait for the operation's end.
//
// Cancel sets m_bCancel and ends the window, and tells the user once the
// operation has let go; the flag stays set until the next SetTotal, so the
// operation sees it at its next test.
#pragma once

#include "CMouseCapture.h"
#include "ProgressState.h"
#include "WindowEventsYield.h"
#include "shown_skin_picture.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>

class CHoverButton;
class wxWindowDisabler;

class CProgressDlg : public wxDialog {
public:
    // Control ids the operations refer to.
    static constexpr int IDC_PROGRESS_BAR = 1143;
    static constexpr int IDC_MESSAGE_LABEL = 1144;
    static constexpr int IDC_COUNT_LABEL = 1145;
    static constexpr int IDC_BTN_CANCEL = 1066;
    static constexpr int IDC_BTN_CLOSE = 1123;

    // How the window asks the user something; the main window's message box.
    using Notify = std::function<void(const std::string &text)>;

    CProgressDlg(wxWindow *parent, Notify notify);
    ~CProgressDlg() override;

    // Shows the window (centred, above the others) for one operation.
    void Begin();
    bool IsRunning() const { return m_bRunning; }

    void SetTotal(int total);
    void SetPos(int position, bool clamp = true);
    void StepIt();
    void SetText(const std::string &text);
    // Shows or hides one of the window's items by its id.
    void ShowItem(int id, bool show);
    // Ends the window; nothing when it is not shown.
    void EndProgress();

    // Lets the windows repaint and this one take the Cancel click, at most
    // every CPaintPace::kInterval; the operation calls it between its steps.
    void Poll();

    // Set by Cancel; read by the operation.
    bool m_bCancel = false;

    // For tests: what the window shows.
    const CProgressState &State() const { return m_state; }
    const std::string &Text() const { return m_strText; }

private:
    void OnPaint(wxPaintEvent &event);
    void OnCancel(wxCommandEvent &event);
    void OnClose(wxCommandEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnCharHook(wxKeyEvent &event);

    Notify m_notify;
    CProgressState m_state;
    std::string m_strText;
    bool m_bRunning = false;
    bool m_bShowBar = true;
    bool m_bShowMessage = true;
    bool m_bShowCount = true;
    CHoverButton *m_pBtnCancel = nullptr;
    CHoverButton *m_pBtnClose = nullptr;
    // Held while the window shows: it is hidden for most of a session.
    CShownSkinPicture m_background;
    // Disables the program's other windows while an operation runs.
    std::unique_ptr<wxWindowDisabler> m_pDisabler;
    // Dragging by the body: the pointer's offset from the window's corner.
    bool m_bDragging = false;
    wxPoint m_ptDragOffset;
    // Held while the body moves the window.
    CMouseCapture m_capture{this, [this] { m_bDragging = false; }};
    CPaintPace m_pace{[this]() -> wxWindow * { return this; }};
};
