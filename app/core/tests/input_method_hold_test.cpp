/*
 * Tabulates when the input method is held back until the window is shown, from an environment
 * value and a desktop setting.
 */
#include "InputMethodHold.h"

#include <gtest/gtest.h>

namespace {

TEST(InputMethodHold, OnlyTheLocalesOwnChoiceIsHeldBack)
{
    struct Case {
        const char *env;
        const char *setting;
        bool held;
    };
    // Null, empty and a bare ":" all count as no method named. A name on either side is enough to
    // answer false.
    const Case cases[] = {
        {nullptr, nullptr, true},
        {"", nullptr, true},
        {nullptr, "", true},
        {"", "", true},
        {":", ":", true},
        // A method named by the user or the desktop stays from the start.
        {"ibus", nullptr, false},
        {"xim", nullptr, false},
        {"fcitx:xim", nullptr, false},
        {nullptr, "ibus", false},
        {"", "nimf", false},
        {"ibus", "xim", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HoldsInputMethodUntilShown(c.env, c.setting), c.held)
            << (c.env ? c.env : "(unset)") << " / " << (c.setting ? c.setting : "(unset)");
}

} // namespace
