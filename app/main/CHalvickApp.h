// The application object: the one global object of the main program. It
// starts the process in a fixed order (crash handler, single instance, the
// launcher's command line and token, the operator's data-file check), creates
// the main window, and ends the process when the main window ends.
#pragma once

#include "StartValues.h"

#include <wx/app.h>

#include <memory>
#include <string>

class CDailyLog;
class CFontWarmUp;
class CInstanceLock;
class CToolkitStyle;
class CUiLocale;

class CHalvickApp : public wxApp {
public:
    CHalvickApp();
    ~CHalvickApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    // A failed check of wx itself is logged, never shown in a box that
    // would stop a run nobody watches.
    void OnAssertFailure(const wxChar *file, int line, const wxChar *func, const wxChar *cond,
                         const wxChar *msg) override;
    // Every window of the program reads left to right (its texts are Korean
    // whatever the session's language). wx would otherwise find the
    // direction in its table of every language, which it builds for the
    // first window: milliseconds of every start for a known answer.
    wxLayoutDirection GetLayoutDirection() const override { return wxLayout_LeftToRight; }

    // The daily log of the whole run; it outlives every window.
    CDailyLog &Log() { return *m_pLog; }

private:
    static void OnTerminateSignal(int signal);
    void WriteStartBanner(const HalvickStartValues &values);

    std::string m_strProgramFolder;
    // The toolkit's texts in Korean, from before the first window to the end.
    std::unique_ptr<CUiLocale> m_pUiLocale;
    // The windows' font, prepared beside the start-up until the first text.
    std::unique_ptr<CFontWarmUp> m_pFontWarmUp;
    std::unique_ptr<CToolkitStyle> m_pToolkitStyle;
    std::unique_ptr<CDailyLog> m_pLog;
    // Held for the whole run: a second start finds it and ends.
    std::unique_ptr<CInstanceLock> m_pInstanceLock;
    // False when start-up decided that the program does not run.
    bool m_bRunMainWindow = false;
    // The process's status: not 0 when the program ended because its data
    // file could not be used.
    int m_nExitCode = 0;
};

wxDECLARE_APP(CHalvickApp);
