/*
 * Checks that a message's recipient list keeps the first of each number in its order, and counts
 * what was dropped.
 */
#include "ExtPhoneNumInfo.h"
#include "MessageRecipients.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageRecipients, DropEmptiesAndRepeats)
{
    struct Case {
        std::vector<std::string> numbers;
        std::vector<std::string> recipients;
        int skipped;
    };
    // Empties and repeats add to the same count: two empties give 2, as do two extra "1"s.
    const Case cases[] = {
        {{"111", "222", "111"}, {"111", "222"}, 1},
        {{"111", "", "222", ""}, {"111", "222"}, 2},
        {{"1", "1", "1"}, {"1"}, 2},
        {{"5"}, {"5"}, 0},
    };
    for (const Case &c : cases) {
        const ExtMessageRecipients r = CollectMessageRecipients({kExtCallTypeMessage, c.numbers});
        EXPECT_EQ(r.numbers, c.recipients);
        EXPECT_EQ(r.nSkipped, c.skipped);
    }
}

} // namespace
