#include "TooltipMoment.h"

#include "CTooltipGate.h"
#include "ToolkitTooltipWindows.h"

#include <wx/eventfilter.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The window whose tooltip the toolkit shows for a point of this one: the
// window itself or the nearest one around it that carries a tooltip.
wxWindow *TooltipCarrier(wxWindow *window)
{
    for (wxWindow *w = window; w != nullptr; w = w->GetParent()) {
        if (w->GetToolTip() != nullptr)
            return w;
        if (w->IsTopLevel())
            break;
    }
    return nullptr;
}

// The windows with a tooltip under a point of the screen, in every window
// of the program but the one named.
void CollectCarriersAt(wxWindow *window, const wxPoint &at, const wxWindow *except, std::vector<wxWindow *> &out)
{
    if (window == except || !window->IsShownOnScreen())
        return;
    if (window->GetToolTip() != nullptr && window->GetScreenRect().Contains(at))
        out.push_back(window);
    // A child may be a window of its own (a box, a drop-down) anywhere on
    // the screen: each is looked at.
    for (wxWindow *child : window->GetChildren())
        CollectCarriersAt(child, at, except, out);
}

class CTooltipMoment final : public wxEventFilter {
public:
    CTooltipMoment() { wxEvtHandler::AddFilter(this); }
    ~CTooltipMoment() override { wxEvtHandler::RemoveFilter(this); }
    CTooltipMoment(const CTooltipMoment &) = delete;
    CTooltipMoment &operator=(const CTooltipMoment &) = delete;

    int FilterEvent(wxEvent &event) override
    {
        const wxEventType type = event.GetEventType();
        auto *window = dynamic_cast<wxWindow *>(event.GetEventObject());
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
            type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DCLICK) {
            if (window != nullptr)
                Quiet(TooltipCarrier(window));
        } else if (type == wxEVT_SHOW) {
            if (window != nullptr && window->IsTopLevel() && static_cast<wxShowEvent &>(event).IsShown())
                QuietUnderPointer(window);
        } else if (type == wxEVT_DESTROY) {
            // Its toolkit widget still lives: the gate lets go of it now.
            std::erase_if(m_quiet, [window](const Quieted &q) { return q.window == window; });
        } else if (!m_quiet.empty() && window != nullptr && (type == wxEVT_MOTION || type == wxEVT_LEAVE_WINDOW)) {
            // The pointer that leaves a window moves over another, or out
            // of the program through the window's edge; the event tells
            // where it was then (it may have come back since). An entry is
            // no sign: a window that opens tells one wherever the pointer
            // is.
            LetGoOfWindowsLeft(window->ClientToScreen(static_cast<wxMouseEvent &>(event).GetPosition()));
        }
        return Event_Skip;
    }

private:
    struct Quieted {
        wxWindow *window;
        std::unique_ptr<CTooltipGate> gate;
    };

    void Quiet(wxWindow *window)
    {
        if (window == nullptr)
            return;
        auto it = std::find_if(m_quiet.begin(), m_quiet.end(), [window](const Quieted &q) { return q.window == window; });
        if (it == m_quiet.end())
            m_quiet.push_back({window, std::make_unique<CTooltipGate>(*window, [] { return false; })});
        // A tooltip already shown goes at once: the pointer rests on the
        // window, so it is the window's.
        TakeDownShownTooltip();
    }

    void QuietUnderPointer(wxWindow *opened)
    {
        const wxPoint pointer = wxGetMousePosition();
        std::vector<wxWindow *> carriers;
        for (wxWindow *top : wxTopLevelWindows)
            CollectCarriersAt(top, pointer, opened, carriers);
        for (wxWindow *carrier : carriers)
            Quiet(carrier);
    }

    void LetGoOfWindowsLeft(const wxPoint &pointer)
    {
        std::erase_if(m_quiet, [&pointer](const Quieted &q) {
            return !q.window->IsShownOnScreen() || !q.window->GetScreenRect().Contains(pointer);
        });
    }

    std::vector<Quieted> m_quiet;
};

} // namespace

void KeepTooltipsToTheirMoment()
{
    static CTooltipMoment moment;
}
