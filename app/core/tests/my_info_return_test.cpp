// What the main window does once the control's own information window has
// returned: the main caller number it stores, the earlier program's
// shortcut, and the login with a new password.
#include "MyInfoReturn.h"
#include "UserPhoneInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MyInfoReturn, PlanForWhatTheWindowLeft)
{
    // Each line has two numbers, its own and the operator's. The cases depend on either one
    // leading back to the line's own number.
    std::vector<CUserPhone_Info_Data> lines(2);
    lines[0].strUserPhone = "0212345678";
    lines[0].strHVPhone = "07045671001";
    lines[1].strUserPhone = "01012345678";
    lines[1].strHVPhone = "07045671002";
    // The pointers returned point into lines, which must not grow or go away while the lookup is
    // in use.
    const auto lineOf = [&](const std::string &number) -> const CUserPhone_Info_Data * {
        for (const CUserPhone_Info_Data &line : lines)
            if (line.strUserPhone == number || line.strHVPhone == number)
                return &line;
        return nullptr;
    };

    struct Case {
        const char *label;
        int32_t flags;
        const char *envMain;
        const char *stored;
        const char *appRun;
        MyInfoReturnPlan expected;
    };
    // In the first row 07045671002 finds the second line, whose own number 01012345678 differs
    // from the stored one, so the first flag is set. The third row resolves to the number already
    // stored, so it stays clear. An empty result leaves it clear too, though a number is stored.
    const Case cases[] = {
        {"operator number to own", 0, "07045671002", "0212345678", "0", {"01012345678", true, false, false}},
        {"the line's own number stays", 0, "01012345678", "", "0", {"01012345678", true, false, false}},
        {"trimmed; unchanged", 0, " 07045671001 ", "0212345678", "", {"0212345678", false, false, false}},
        {"(null) is no main number", 0, "(null)", "0212345678", "0", {"", false, false, false}},
        {"nothing read", 0, "", "0212345678", "", {"", false, false, false}},
        {"a number of no line is kept as it is", 0, "0299998888", "", "0", {"0299998888", true, false, false}},
        {"the earlier program ran", 0, "07045671001", "0212345678", "1", {"0212345678", false, true, false}},
        {"the password changed", 4, "07045671001", "0212345678", "0", {"0212345678", false, false, true}},
        {"every flag", 1 | 2 | 4 | 8, "07045671001", "0212345678", "0", {"0212345678", false, false, true}},
        {"other flags only", 1 | 2 | 8, "07045671001", "0212345678", "0", {"0212345678", false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        MyInfoReturnInput input;
        // The value 4 alone decides the last flag: 1 | 2 | 8 leaves it clear, and adding 4 sets
        // it.
        input.nFlags = c.flags;
        input.strEnvMainNum = c.envMain;
        input.strStoredMainCaller = c.stored;
        // "1" sets the middle flag; "0" and an empty text both leave it clear.
        input.strAppRun = c.appRun;
        input.lineOf = lineOf;
        EXPECT_EQ(PlanAfterMyInfo(input), c.expected);
    }
}

} // namespace
