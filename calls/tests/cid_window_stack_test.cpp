// What the popups' windows are given after the manager placed and raised
// them: only the moves and raises that change the screen, and a screen
// that ends as if every request had been carried out at once.
#include "cid_window_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr CidSize kSize{340, 290};

// The windows as the X server would hold them: places and the order,
// bottom first.
struct Screen {
    std::map<uint64_t, CidPoint> at;
    std::vector<uint64_t> order;

    void ToTop(uint64_t id)
    {
        std::erase(order, id);
        order.push_back(id);
    }
    void Take(const CidWindowStack::Plan &plan)
    {
        for (const CidWindowStack::Move &m : plan.moves) {
            at[m.id] = m.at;
            if (m.show)
                ToTop(m.id); // a window maps on top
        }
        for (const uint64_t id : plan.raises)
            ToTop(id);
    }
    void Remove(uint64_t id)
    {
        at.erase(id);
        std::erase(order, id);
    }
    bool operator==(const Screen &) const = default;
};

CidPoint Slot(int n)
{
    return {1000 - 340 * (n / 2), 700 - 290 * (n % 2)};
}

// Placed in list order from the corner, as after a close.
void PlaceAll(CidWindowStack &stack, const std::vector<uint64_t> &list)
{
    for (size_t i = 0; i < list.size(); ++i)
        stack.Place(list[i], Slot(static_cast<int>(i)), kSize);
}

} // namespace

TEST(CidWindowStack, GivesTheWindowsOnlyWhatAClosedPopupChanged)
{
    struct Case {
        const char *name;
        uint64_t closed;       // 0: none
        uint64_t raisedBefore; // brought to the top before the close, 0: none
        size_t moves;
        std::vector<uint64_t> raises;
    };
    const Case cases[] = {
        {"the same places again", 0, 0, 0, {}},
        {"the newest closed", 6, 0, 0, {}},
        {"the middle closed: the later ones move down", 3, 0, 3, {}},
        {"the oldest closed", 1, 0, 5, {}},
        {"an updated popup back under the later ones", 6, 2, 0, {3, 4, 5}},
    };
    for (const Case &c : cases) {
        CidWindowStack stack;
        std::vector<uint64_t> list{1, 2, 3, 4, 5, 6};
        PlaceAll(stack, list);
        const CidWindowStack::Plan first = stack.TakePlan();
        EXPECT_EQ(first.moves.size(), 6u) << c.name;
        EXPECT_TRUE(std::ranges::all_of(first.moves, [](const auto &m) { return m.show; })) << c.name;
        if (c.raisedBefore) {
            stack.Raise(c.raisedBefore);
            EXPECT_EQ(stack.TakePlan().raises, std::vector<uint64_t>{c.raisedBefore}) << c.name;
        }
        if (c.closed) {
            stack.Remove(c.closed);
            std::erase(list, c.closed);
        }
        PlaceAll(stack, list);
        const CidWindowStack::Plan plan = stack.TakePlan();
        EXPECT_EQ(plan.moves.size(), c.moves) << c.name;
        EXPECT_TRUE(std::ranges::none_of(plan.moves, [](const auto &m) { return m.show; })) << c.name;
        EXPECT_EQ(plan.raises, c.raises) << c.name;
        EXPECT_TRUE(stack.TakePlan().Empty()) << c.name;
    }
}

TEST(CidWindowStack, PopupsAnotherWindowCoversAreRaisedAgain)
{
    CidWindowStack stack;
    const std::vector<uint64_t> list{1, 2, 3, 4};
    PlaceAll(stack, list);
    stack.TakePlan();
    // The main window came over 1 and 2; 3 and 4 are still above it.
    PlaceAll(stack, list);
    const std::vector<uint64_t> onTop{3, 4};
    EXPECT_EQ(stack.TakePlan(&onTop).raises, list);
    // Nothing over them: nothing to do.
    PlaceAll(stack, list);
    EXPECT_TRUE(stack.TakePlan(&list).Empty());
}

TEST(CidWindowStack, RaisingTheTopOneOrAnUnplacedOneIsNothing)
{
    CidWindowStack stack;
    stack.Place(1, Slot(0), kSize);
    stack.Place(2, Slot(1), kSize);
    stack.TakePlan();
    stack.Raise(2);
    stack.Raise(7);
    EXPECT_FALSE(stack.HasChanges());
    EXPECT_TRUE(stack.TakePlan().Empty());
    EXPECT_FALSE(stack.IsPlaced(7));
    EXPECT_EQ(stack.PositionOf(2), Slot(1));
}

// Whatever the requests between two plans, the screen ends as if each had
// been carried out on its own.
TEST(CidWindowStack, EndsAsEveryRequestAtOnce)
{
    std::mt19937 random(53);
    CidWindowStack stack;
    Screen batched, direct;
    uint64_t nextId = 1;
    std::vector<uint64_t> live;
    for (int turn = 0; turn < 400; ++turn) {
        const int requests = 1 + static_cast<int>(random() % 6);
        for (int r = 0; r < requests; ++r) {
            const unsigned what = random() % 4;
            if (what == 0 || live.empty()) {
                const uint64_t id = nextId++;
                live.push_back(id);
                const CidPoint at = Slot(static_cast<int>(random() % 6));
                stack.Place(id, at, kSize);
                direct.at[id] = at;
                direct.ToTop(id);
            } else {
                const uint64_t id = live[random() % live.size()];
                if (what == 1) {
                    stack.Remove(id);
                    std::erase(live, id);
                    batched.Remove(id);
                    direct.Remove(id);
                } else if (what == 2) {
                    stack.Raise(id);
                    direct.ToTop(id);
                } else {
                    const CidPoint at = Slot(static_cast<int>(random() % 6));
                    stack.Place(id, at, kSize);
                    direct.at[id] = at;
                    direct.ToTop(id);
                }
            }
        }
        batched.Take(stack.TakePlan());
        ASSERT_EQ(batched, direct) << "turn " << turn;
    }
}
