// The launcher's application object: before any window exists it decides
// whether to hand over to a running main window (copy-data 1048), to end
// because another launcher runs, or to run the launcher window.
#pragma once

#include <wx/app.h>

#include <memory>
#include <string>

class CDailyLog;
class CInstanceLock;
class CToolkitStyle;
class CUiLocale;

class CRinglogStartApp : public wxApp {
public:
    CRinglogStartApp();
    ~CRinglogStartApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    // True when a main window took the hand-over (1048) under either title.
    bool HandOverToRunningMain();
    // A main program whose window is gone but whose process still ends holds
    // its instance: a main program started now would end at once. Waits
    // (bounded) for that end; false when a main window took the hand-over
    // meanwhile and this launcher is to end.
    bool WaitWhileMainProgramEnds();

    std::string m_strProgramFolder;
    // The toolkit's texts in Korean, from before the first window to the end.
    std::unique_ptr<CUiLocale> m_pUiLocale;
    std::unique_ptr<CToolkitStyle> m_pToolkitStyle;
    std::unique_ptr<CDailyLog> m_pLog;
    // Held for the whole run, so that a second launcher started while this
    // one checks the version ends instead of starting the main program twice.
    std::unique_ptr<CInstanceLock> m_pInstanceLock;
    bool m_bRunWindow = false;
};

wxDECLARE_APP(CRinglogStartApp);
