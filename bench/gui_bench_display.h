// What a window benchmark needs before its windows: an X server of its own
// (or the display it was given), the program's font alias, and wx started
// with its log on stderr and its image handlers loaded.
#pragma once

#include "GuiTestHarness.h"
#include "module_folder.h"
#include "skin_fonts.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class CGuiBenchDisplay {
public:
    // name: the benchmark's, for the line that says why it cannot run.
    CGuiBenchDisplay(int &argc, char **argv, const std::string &name)
    {
        if (!m_xserver.Start() && std::getenv("DISPLAY") == nullptr) {
            std::fprintf(stderr, "%s needs Xvfb or a display\n", name.c_str());
            return;
        }
        InstallFontAlias(GetModuleFolder());
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv))
            return;
        m_bStarted = true;
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxInitAllImageHandlers();
    }
    ~CGuiBenchDisplay()
    {
        if (m_bStarted)
            wxEntryCleanup();
    }
    CGuiBenchDisplay(const CGuiBenchDisplay &) = delete;
    CGuiBenchDisplay &operator=(const CGuiBenchDisplay &) = delete;

    bool Started() const { return m_bStarted; }

private:
    CPrivateXServer m_xserver;
    bool m_bStarted = false;
};
