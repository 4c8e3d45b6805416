// What the options windows share: their boxes (which a test can take over),
// the grey of a box that shows its example, and children placed on a
// scrolled page by their place in the page's content.
#pragma once

#include "IOptionsHost.h"
#include "page_scroll.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxScrollWinEvent;
class wxWindow;

inline const wxColour kOptionsCueGrey(166, 166, 166);
inline constexpr const char *kOptionsCaption = "HV 누리벨 Plus";

// The boxes of the options windows over an owner. A hook set by a test
// receives "i:", "p:", "q:" or "y:" and the text instead, and answers the
// questions; no box is shown then.
class COptionsPrompt final : public IOptionsPrompt {
public:
    using Hook = std::function<bool(const std::string &kindAndText)>;
    static void SetHook(Hook hook);

    explicit COptionsPrompt(wxWindow *owner) : m_owner(owner) {}
    void Info(const std::string &text) override;
    void Plain(const std::string &text) override;
    bool AskYesNo(const std::string &text) override;
    bool AskYesNoPlain(const std::string &text) override;

private:
    bool Show(const char *kind, const std::string &text, long style);
    wxWindow *m_owner;
};

// Children of a page that scrolls: each keeps its place in the content and
// is moved to it minus the scroll position.
class CScrolledChildren {
public:
    void Add(wxWindow *child, const wxRect &contentRect);
    void Remove(wxWindow *child);
    void SetContentRect(wxWindow *child, const wxRect &contentRect);
    void Layout(int scrollPos) const;

private:
    struct Placed {
        wxWindow *child;
        wxRect rect;
    };
    std::vector<Placed> m_children;
};

// The step of a scroll-bar event (the thumb's position goes with Thumb).
ScrollStep ScrollStepOf(const wxScrollWinEvent &event);
// The step of a page key (Page Up/Down, Home, End, Up, Down); none for
// other keys.
std::optional<ScrollStep> ScrollStepOfKey(int keyCode);
