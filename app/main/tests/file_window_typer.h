// The toolkit's file window answered as the user answers it: a path typed
// by the keys, then Return, for the window tests that pick a file.
#pragma once

#include "ModalWindows.h"
#include "ScreenCapture.h"
#include "main_gui_test_support.h"

#include <wx/filedlg.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

// Gives the toolkit's file window a path by the keys, as the user types it,
// and presses Return until the window has gone; Tick() is true from then on.
class FileWindowTyper {
public:
    // shotPrefix: where the screenshots of the window go, in the tests'
    // output folder; "" for none.
    FileWindowTyper(std::string path, std::string shotPrefix)
        : m_strPath(std::move(path)), m_strShot(std::move(shotPrefix))
    {
    }

    // Called as each Return is given: the one that takes the path ends the
    // window, and what the path leads to starts there.
    std::function<void()> onReturn;

    bool Tick()
    {
        // The toolkit's own window is no top-level window of the program's
        // list: it is found as the modal window that runs.
        auto *files = dynamic_cast<wxFileDialog *>(InnermostModalWindow());
        if (files == nullptr)
            return m_nTicks > 0;
        if (m_nTicks == 0)
            files->Raise();
        if (m_nTicks++ == 2) {
            ShotOfScreen("file_window");
            // Keys go to the window under the pointer without a window
            // manager; a path typed there opens the window's location box,
            // or replaces the name a save window offers.
            wxUIActionSimulator sim;
            const wxRect r = files->GetScreenRect();
            sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
            if (files->HasFdFlag(wxFD_SAVE))
                sim.Char('a', wxMOD_CONTROL);
            sim.Text(m_strPath.c_str());
        } else if (m_nTicks % 10 == 4) {
            // The first Return may only take the location box's completion.
            ShotOfScreen("file_window_typed");
            if (onReturn)
                onReturn();
            wxUIActionSimulator().Char(WXK_RETURN);
        }
        return false;
    }

private:
    // The toolkit's file window does not tell wx where it is.
    void ShotOfScreen(const std::string &name)
    {
        if (!m_strShot.empty())
            SaveWindowScreenshot(wxRect(wxPoint(0, 0), wxGetDisplaySize()),
                                 TestOutputFolder() + "/" + m_strShot + name + ".png");
    }

    const std::string m_strPath;
    const std::string m_strShot;
    int m_nTicks = 0;
};
