// Answers the message boxes a main-window operation shows while it runs,
// keeping their texts; the operation's own modal loop lets the timer fire.
#pragma once

#include "CMessageBox.h"
#include "EventPump.h"
#include "ModalWindows.h"
#include "ScreenCapture.h"

#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

class MessageBoxAnswerer {
public:
    // How a box is answered: ended at once, or through the display server
    // as the user answers it, by a click of the pointer on its button or by
    // the Enter or the Escape key (the toolkit then sees input while the
    // box runs, and does the idle work that input brings).
    enum class Answer { End, Click, Enter, Escape };

    // answer: what every box is ended with (wxID_YES says yes to a question;
    // a box without that button, such as the result box after a question,
    // takes its OK).
    explicit MessageBoxAnswerer(int answer = wxID_OK) : MessageBoxAnswerer(Answer::End, answer) {}
    explicit MessageBoxAnswerer(Answer how, int answer = wxID_OK) : m_how(how), m_answer(answer)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { OnTimer(); });
        m_timer.Start(100);
    }
    ~MessageBoxAnswerer() { m_timer.Stop(); }

    std::vector<std::string> boxes;
    // Boxes that the click or key did not reach, ended after the wait.
    int nLost = 0;
    // Called as each box is seen, before it is answered (once it shows on
    // the screen when it is answered through the display server): what else
    // the screen shows at that moment.
    std::function<void(CMessageBox &)> onBox;

private:
    void OnTimer()
    {
        auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow());
        if (box == nullptr)
            return;
        if (box == m_clicked.get()) {
            // A click the display server dropped on a busy machine would
            // leave the box open for ever: after a long wait it is ended
            // as the button would have ended it.
            if (++m_ticksSinceClick == kClickLostTicks && box->IsModal()) {
                ++nLost;
                box->EndModal(m_answer);
            }
            return;
        }
        if (m_how == Answer::End) {
            Seen(*box);
            boxes.push_back(box->GetMessage().utf8_string());
            box->EndModal(m_answer);
            return;
        }
        wxUIActionSimulator sim;
        if (m_how == Answer::Enter || m_how == Answer::Escape) {
            if (!box->IsShownOnScreen())
                return;
            Seen(*box);
            boxes.push_back(box->GetMessage().utf8_string());
            m_clicked = box;
            m_ticksSinceClick = 0;
            // Keys go to the window under the pointer where no window
            // manager gives the box the focus: the pointer rests on the
            // box's text, away from its buttons.
            const wxRect r = box->GetScreenRect();
            sim.MouseMove(r.x + r.width / 2, r.y + r.height / 4);
            box->Raise();
            box->SetFocus();
            SyncWithDisplay();
            sim.Char(m_how == Answer::Enter ? WXK_RETURN : WXK_ESCAPE);
            return;
        }
        wxWindow *button = box->FindWindow(m_answer);
        if (button == nullptr)
            button = box->FindWindow(wxID_OK);
        if (button == nullptr || !button->IsShownOnScreen())
            return;
        Seen(*box);
        boxes.push_back(box->GetMessage().utf8_string());
        m_clicked = box;
        m_ticksSinceClick = 0;
        // In front of what a window shown meanwhile may have put over it
        // (no window manager keeps a modal box on top on the test display).
        box->Raise();
        SyncWithDisplay();
        const wxRect r = button->GetScreenRect();
        sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        sim.MouseClick();
    }

    void Seen(CMessageBox &box)
    {
        if (onBox && &box != m_seen.get()) {
            m_seen = &box;
            onBox(box);
        }
    }

    Answer m_how;
    int m_answer;
    wxTimer m_timer;
    // The box clicked last, so that it is clicked only once.
    wxWeakRef<wxDialog> m_clicked;
    // The box last given to onBox, so that it is given once.
    wxWeakRef<wxDialog> m_seen;
    static constexpr int kClickLostTicks = 150; // 15 s of the 100 ms timer
    int m_ticksSinceClick = 0;
};

// An onBox that saves each box over owner, as the screen shows it, to path.
inline std::function<void(CMessageBox &)> ShotOfBoxOver(wxWindow &owner, const std::string &path)
{
    return [&owner, path](CMessageBox &box) {
        box.Raise();
        SyncWithDisplay();
        SaveWindowScreenshot(owner.GetScreenRect().Union(box.GetScreenRect()), path);
    };
}
