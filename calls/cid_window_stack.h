// The popups' places and stacking order as the manager last asked for them,
// against what the windows were last given. Re-placing every popup after
// one closed asks again for the same place and the same order for nearly
// all of them; only what differs goes to the windows, once per turn of the
// event loop, so a close costs what it changed rather than a move and a
// raise of every popup on the screen.
#pragma once

#include "cid_types.h"

#include <cstdint>
#include <map>
#include <vector>

class CidWindowStack {
public:
    struct Move {
        uint64_t id = 0;
        CidPoint at;
        CidSize size;
        bool show = false; // not shown yet: show it there
        bool operator==(const Move &) const = default;
    };
    // What to do to the windows: moves first, then the raises bottom first.
    struct Plan {
        std::vector<Move> moves;
        std::vector<uint64_t> raises;
        bool Empty() const { return moves.empty() && raises.empty(); }
    };

    // Shown at that place, at the top.
    void Place(uint64_t id, CidPoint at, CidSize size);
    // At the top where it is; nothing for a popup never placed.
    void Raise(uint64_t id);
    // The popup's window is gone.
    void Remove(uint64_t id);

    bool IsPlaced(uint64_t id) const { return m_wanted.contains(id); }
    // Where it was last asked to go; {0, 0} when never placed.
    CidPoint PositionOf(uint64_t id) const;
    bool HasChanges() const { return m_bChanged; }

    // The fewest moves and raises from what the windows were given to what
    // was asked for (the order of the windows kept as asked); from then on
    // the windows count as given it. onTop: the popups as the display
    // stacks them above every other window, bottom first, where it could be
    // read; a popup below another window is raised again.
    Plan TakePlan(const std::vector<uint64_t> *onTop = nullptr);

private:
    struct Place_ {
        CidPoint at;
        CidSize size;
        bool operator==(const Place_ &) const = default;
    };
    std::map<uint64_t, Place_> m_wanted;
    std::vector<uint64_t> m_wantedOrder; // bottom first
    std::map<uint64_t, Place_> m_applied;
    std::vector<uint64_t> m_appliedOrder;
    bool m_bChanged = false;
};
