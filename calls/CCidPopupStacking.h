// Where the caller popups' windows are and how they are stacked: the
// manager's placements and raises are gathered during a turn of the event
// loop and given to the windows at its end, only where they change a
// window's place or the popups' order (CidWindowStack).
#pragma once

#include "cid_window_stack.h"

#include <cstdint>
#include <functional>
#include <map>

class wxTopLevelWindow;

class CCidPopupStacking {
public:
    // post runs a call at the end of the present turn of the event loop.
    explicit CCidPopupStacking(std::function<void(std::function<void()>)> post) : m_post(std::move(post)) {}
    CCidPopupStacking(const CCidPopupStacking &) = delete;
    CCidPopupStacking &operator=(const CCidPopupStacking &) = delete;

    // The window of a popup; it stays hidden until placed.
    void Add(uint64_t id, wxTopLevelWindow &window);
    // The window goes: nothing is done to it any more.
    void Remove(uint64_t id);

    // Shown at that place at the top, without taking the focus.
    void Place(uint64_t id, CidPoint at, CidSize size);
    // At the top where it is, without taking the focus.
    void Raise(uint64_t id);
    bool IsPlaced(uint64_t id) const { return m_stack.IsPlaced(id); }
    CidPoint PositionOf(uint64_t id) const { return m_stack.PositionOf(id); }

    // Gives the windows what changed now, not at the end of the turn.
    void Apply();

    // How many moves and raises the windows were given so far.
    int AppliedMoves() const { return m_nMoves; }
    int AppliedRaises() const { return m_nRaises; }

private:
    void Schedule();

    std::function<void(std::function<void()>)> m_post;
    CidWindowStack m_stack;
    std::map<uint64_t, wxTopLevelWindow *> m_windows;
    bool m_bScheduled = false;
    int m_nMoves = 0;
    int m_nRaises = 0;
};
