/*
 * Shows the options windows' message boxes and keeps their scrolled pages in place. The four box
 * methods differ only in their kind letter and style and end in Show, which asks the shared hook
 * before it opens a window. The scroll functions turn wx events and key codes into ScrollStep
 * values, and CScrolledChildren moves a page's children to a given scroll position.
 */
#include "OptionsWindowSupport.h"

#include "CMessageBox.h"

#include <wx/event.h>
#include <wx/window.h>

namespace {

// One hook serves every COptionsPrompt; while it is empty, real boxes are shown.
COptionsPrompt::Hook &PromptHook()
{
    static COptionsPrompt::Hook hook;
    return hook;
}

} // namespace

void COptionsPrompt::SetHook(Hook hook)
{
    PromptHook() = std::move(hook);
}

bool COptionsPrompt::Show(const char *kind, const std::string &text, long style)
{
    if (PromptHook())
        return PromptHook()(std::string(kind) + ":" + text);
    CMessageBox box(m_owner, text, kOptionsCaption, style | wxSTAY_ON_TOP);
    const int answer = box.ShowModal();
    // Any answer but Yes or OK counts as false, so a dismissed question means No.
    return answer == wxID_YES || answer == wxID_OK;
}

void COptionsPrompt::Info(const std::string &text)
{
    Show("i", text, wxOK | wxICON_INFORMATION);
}

void COptionsPrompt::Plain(const std::string &text)
{
    Show("p", text, wxOK);
}

bool COptionsPrompt::AskYesNo(const std::string &text)
{
    return Show("q", text, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
}

bool COptionsPrompt::AskYesNoPlain(const std::string &text)
{
    return Show("y", text, wxYES_NO);
}

void CScrolledChildren::Add(wxWindow *child, const wxRect &contentRect)
{
    m_children.push_back({child, contentRect});
}

void CScrolledChildren::Remove(wxWindow *child)
{
    // The list holds plain pointers and does not own the windows, so a child must be removed
    // before it is destroyed, or the next Layout would use a dead pointer.
    std::erase_if(m_children, [child](const Placed &p) { return p.child == child; });
}

void CScrolledChildren::SetContentRect(wxWindow *child, const wxRect &contentRect)
{
    for (Placed &p : m_children)
        if (p.child == child)
            p.rect = contentRect;
}

void CScrolledChildren::Layout(int scrollPos) const
{
    // A child at content y 500 with the page scrolled by 316 lands at y 184.
    for (const Placed &p : m_children)
        p.child->SetSize(p.rect.x, p.rect.y - scrollPos, p.rect.width, p.rect.height);
}

ScrollStep ScrollStepOf(const wxScrollWinEvent &event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_TOP)
        return ScrollStep::Top;
    if (type == wxEVT_SCROLLWIN_BOTTOM)
        return ScrollStep::Bottom;
    if (type == wxEVT_SCROLLWIN_LINEUP)
        return ScrollStep::LineUp;
    if (type == wxEVT_SCROLLWIN_LINEDOWN)
        return ScrollStep::LineDown;
    if (type == wxEVT_SCROLLWIN_PAGEUP)
        return ScrollStep::PageUp;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        return ScrollStep::PageDown;
    // Other event types, such as dragging or releasing the thumb, end here.
    return ScrollStep::Thumb;
}

std::optional<ScrollStep> ScrollStepOfKey(int keyCode)
{
    switch (keyCode) {
    case WXK_PAGEUP: return ScrollStep::PageUp;
    case WXK_PAGEDOWN: return ScrollStep::PageDown;
    case WXK_HOME: return ScrollStep::Top;
    case WXK_END: return ScrollStep::Bottom;
    case WXK_UP: return ScrollStep::LineUp;
    case WXK_DOWN: return ScrollStep::LineDown;
    default: return std::nullopt;
    }
}
