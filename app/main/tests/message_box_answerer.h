// Answers the message boxes a main-window operation shows while it runs,
// keeping their texts; the operation's own modal loop lets the timer fire.
#pragma once

#include "CMessageBox.h"
#include "ModalWindows.h"

#include <wx/timer.h>

#include <string>
#include <vector>

class MessageBoxAnswerer {
public:
    // answer: what every box is ended with (wxID_YES says yes to a question).
    explicit MessageBoxAnswerer(int answer = wxID_OK)
    {
        m_timer.Bind(wxEVT_TIMER, [this, answer](wxTimerEvent &) {
            if (auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow())) {
                boxes.push_back(box->GetMessage().utf8_string());
                box->EndModal(answer);
            }
        });
        m_timer.Start(100);
    }
    ~MessageBoxAnswerer() { m_timer.Stop(); }

    std::vector<std::string> boxes;

private:
    wxTimer m_timer;
};
