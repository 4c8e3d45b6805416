/*
 * Sees the program's events before their handlers do, through one filter that lives as long as the
 * process. When a top-level window is reported shown while GTK holds its widget as not visible,
 * wx's own shown flag is set back and the event stops there. Other events pass on, as all do
 * outside GTK.
 */
#include "ShownStateFollowsToolkit.h"

#ifdef __WXGTK__
#include "gtk_symbols.h"
#endif

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

namespace {

class CShownStateFilter final : public wxEventFilter {
public:
    CShownStateFilter() { wxEvtHandler::AddFilter(this); }
    ~CShownStateFilter() override { wxEvtHandler::RemoveFilter(this); }
    CShownStateFilter(const CShownStateFilter &) = delete;
    CShownStateFilter &operator=(const CShownStateFilter &) = delete;

    int FilterEvent(wxEvent &event) override
    {
        // The type is tested first because the cast is valid only for a show event.
        if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent &>(event).IsShown())
            return Event_Skip;
        auto *window = dynamic_cast<wxWindow *>(event.GetEventObject());
        if (window == nullptr || !window->IsTopLevel() || !HiddenInTheToolkit(*window))
            return Event_Skip;
        // The mapping reported is that of a showing the program has taken
        // back since: the window is hidden, and nobody hears of a showing.
        window->wxWindowBase::Show(false);
        return Event_Processed;
    }

private:
    static bool HiddenInTheToolkit(wxWindow &window)
    {
#ifdef __WXGTK__
        // Without the symbol or a native handle the answer is false, and the event passes.
        static const auto visible = gtk_symbols::Lookup<int (*)(void *)>("gtk_widget_get_visible");
        return visible != nullptr && window.GetHandle() != nullptr && !visible(window.GetHandle());
#else
        (void)window;
        return false;
#endif
    }
};

} // namespace

void KeepShownStatesWithTheToolkit()
{
    static CShownStateFilter filter;
}
