/*
 * Turns placements and raises of popup windows into as few window calls as it can. Place and Raise
 * change only m_stack and let Schedule post one Apply; while m_bScheduled is set, further changes
 * join that pass. Apply carries out the plan's moves first and its raises after them. m_windows
 * holds plain pointers, so a window must be taken out with Remove before it is deleted.
 */
#include "CCidPopupStacking.h"

#include "ScreenPlacement.h"
#include "WindowStacking.h"

#include <wx/toplevel.h>

void CCidPopupStacking::Add(uint64_t id, wxTopLevelWindow &window)
{
    m_windows[id] = &window;
}

void CCidPopupStacking::Remove(uint64_t id)
{
    m_windows.erase(id);
    m_stack.Remove(id);
}

void CCidPopupStacking::Place(uint64_t id, CidPoint at, CidSize size)
{
    m_stack.Place(id, at, size);
    Schedule();
}

void CCidPopupStacking::Raise(uint64_t id)
{
    m_stack.Raise(id);
    Schedule();
}

void CCidPopupStacking::Schedule()
{
    if (m_bScheduled || !m_stack.HasChanges())
        return;
    m_bScheduled = true;
    m_post([this] { Apply(); });
}

void CCidPopupStacking::Apply()
{
    // Cleared before the work, so a change made while the windows are being moved can post a pass
    // of its own.
    m_bScheduled = false;
    // Where the display says how the shown popups lie, a window brought
    // over them since (the main window, another program's) counts: the
    // popups under it go to the top again.
    std::vector<wxTopLevelWindow *> shown;
    std::map<wxTopLevelWindow *, uint64_t> idOf;
    for (const auto &[id, window] : m_windows)
        if (window->IsShown()) {
            shown.push_back(window);
            idOf[window] = id;
        }
    std::optional<std::vector<uint64_t>> onTop;
    // Without an answer from StackedOnTop, onTop stays unset and TakePlan gets a null pointer,
    // which is not the same as an empty list.
    if (const auto stacked = StackedOnTop(shown)) {
        onTop.emplace();
        for (wxTopLevelWindow *window : *stacked)
            onTop->push_back(idOf[window]);
    }
    const CidWindowStack::Plan plan = m_stack.TakePlan(onTop ? &*onTop : nullptr);
    for (const CidWindowStack::Move &move : plan.moves) {
        // Place and Raise accept an id that was not added, so a plan may name a popup without a
        // window; it is skipped and not counted.
        const auto it = m_windows.find(move.id);
        if (it == m_windows.end())
            continue;
        wxTopLevelWindow &window = *it->second;
        const wxSize size(move.size.width, move.size.height);
        const wxPoint at = OnScreenPosition({move.at.x, move.at.y}, size);
        window.SetSize(at.x, at.y, size.x, size.y);
        if (!window.IsShown())
            window.ShowWithoutActivating();
        ++m_nMoves;
    }
    for (const uint64_t id : plan.raises) {
        const auto it = m_windows.find(id);
        if (it == m_windows.end())
            continue;
        RaiseWithoutActivating(*it->second);
        ++m_nRaises;
    }
}
