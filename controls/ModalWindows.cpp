#include "ModalWindows.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

namespace {

// wx tells every modal window's start and end here, boxes included.
class CModalWindowStack final : public wxModalDialogHook {
public:
    // The base class unregisters the hook when it goes.
    CModalWindowStack() { Register(); }
    CModalWindowStack(const CModalWindowStack &) = delete;
    CModalWindowStack &operator=(const CModalWindowStack &) = delete;

    const std::vector<wxDialog *> &Running() const { return m_running; }
    int &OpenLoopScopes() { return m_nOpenLoopScopes; }

protected:
    int Enter(wxDialog *dialog) override
    {
        m_running.push_back(dialog);
        return wxID_NONE; // the window runs as usual
    }
    void Exit(wxDialog *dialog) override
    {
        const auto it = std::find(m_running.rbegin(), m_running.rend(), dialog);
        if (it != m_running.rend())
            m_running.erase(std::next(it).base());
    }

private:
    std::vector<wxDialog *> m_running;
    int m_nOpenLoopScopes = 0;
};

CModalWindowStack &Stack()
{
    static CModalWindowStack stack;
    return stack;
}

} // namespace

void WatchModalWindows()
{
    Stack();
}

wxDialog *InnermostModalWindow()
{
    const std::vector<wxDialog *> &running = Stack().Running();
    return running.empty() ? nullptr : running.back();
}

bool InsideNestedLoop()
{
    if (InnermostModalWindow() != nullptr || Stack().OpenLoopScopes() > 0)
        return true;
    // Before the main loop runs (start-up, tests without one) only the modal
    // windows count.
    const wxEventLoopBase *main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
    return main != nullptr && wxEventLoopBase::GetActive() != main;
}

CNestedLoopScope::CNestedLoopScope()
{
    ++Stack().OpenLoopScopes();
}

CNestedLoopScope::~CNestedLoopScope()
{
    --Stack().OpenLoopScopes();
}

void RaiseModalWindows()
{
    for (wxDialog *dialog : Stack().Running())
        dialog->Raise();
}

void ShowAndRaise(wxTopLevelWindow *window)
{
    window->Show();
    window->Raise();
    // What a window manager would keep above it: the windows that ask to
    // stay on top (the operator control's own boxes and windows among
    // them), then the running modal windows.
    for (wxWindow *other : wxTopLevelWindows)
        if (other != window && other->IsShown() && other->HasFlag(wxSTAY_ON_TOP))
            other->Raise();
    RaiseModalWindows();
}
