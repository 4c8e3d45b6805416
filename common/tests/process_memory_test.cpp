#include "memory_give_back_rule.h"
#include "process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint64_t kMB = uint64_t{1} << 20;

// The program gives back once a step has let go of memory it still holds,
// not while the step holds its data (that is handed out, and giving back
// would find nothing), nor while it only wavers; and it measures again from
// where giving back left it, or from lower where it fell since.
TEST(MemoryGiveBackRule, GivesBackOnceWhatIsHeldBeyondTheHeapsUseStandsWellAboveItsLow)
{
    struct Seen {
        const char *what;
        uint64_t nResident, nHandedOut;
        bool bGiveBack;
        uint64_t nResidentAfter, nHandedOutAfter; // once it gave back
    };
    const std::vector<Seen> seen = {
        {"the first look", 200 * kMB, 150 * kMB, false, 0, 0},
        {"wavering", 210 * kMB, 155 * kMB, false, 0, 0},
        {"a lower low", 190 * kMB, 150 * kMB, false, 0, 0},
        {"a step reads its data", 400 * kMB, 355 * kMB, false, 0, 0},
        {"and holds it", 420 * kMB, 370 * kMB, false, 0, 0},
        {"the step has let go", 420 * kMB, 160 * kMB, true, 200 * kMB, 160 * kMB},
        {"back near its low", 205 * kMB, 160 * kMB, false, 0, 0},
        // The first page shown brings the web engine's own pages, which
        // giving back does not free: they are the new low.
        {"a first page", 260 * kMB, 160 * kMB, true, 258 * kMB, 160 * kMB},
        {"the page stays", 262 * kMB, 160 * kMB, false, 0, 0},
        {"an unreadable size", 0, 160 * kMB, false, 0, 0},
        {"a second step has let go", 330 * kMB, 162 * kMB, true, 262 * kMB, 162 * kMB},
        {"more handed out than resident", 100 * kMB, 300 * kMB, false, 0, 0},
        {"and freed again", 120 * kMB, 100 * kMB, true, 110 * kMB, 100 * kMB},
    };
    CMemoryGiveBackRule rule;
    for (const Seen &s : seen) {
        EXPECT_EQ(rule.ShouldGiveBack(s.nResident, s.nHandedOut), s.bGiveBack) << s.what;
        if (s.bGiveBack)
            rule.GaveBack(s.nResidentAfter, s.nHandedOutAfter);
    }
}

// What the program freed after touching a large heap of small blocks goes
// back to the system.
TEST(ProcessMemory, FreedBlocksGoBackToTheSystem)
{
    const uint64_t nBefore = ProcessResidentBytes();
    ASSERT_GT(nBefore, 0u);
    {
        // Small blocks come from the heap, which keeps them once freed; the
        // last one holds the heap's top.
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 200000; ++i) {
            blocks.emplace_back(new char[1000]);
            std::memset(blocks.back().get(), i, 1000);
        }
        std::unique_ptr<char[]> top(new char[1000]);
        const uint64_t nHandedOut = HeapBytesHandedOut();
        blocks.clear();
        EXPECT_LT(HeapBytesHandedOut(), nHandedOut - 150 * kMB);
        ASSERT_GT(ProcessResidentBytes(), nBefore + 150 * kMB);
        GiveBackFreedHeap();
        EXPECT_LT(ProcessResidentBytes(), nBefore + 50 * kMB);
    }
}

} // namespace
