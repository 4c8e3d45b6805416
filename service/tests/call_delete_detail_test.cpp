// The call detail a delete asks for: an answer without a call means the
// service does not know it; a failed request is not such an answer.
#include "call_log_test_util.h"

#include <functional>
#include <vector>

namespace {

using CallDeleteDetail = CallLogTest;

TEST_F(CallDeleteDetail, OnlyAnAnswerWithoutACallMeansTheServiceDoesNotKnowIt)
{
    struct Case {
        const char *label;
        std::function<void(CTellaneFake &)> script;
        int expected;
        int64_t number;
    };
    const std::vector<Case> cases = {
        {"the service's call",
         [](CTellaneFake &f) {
             f.Script(tellane_method::GetCall,
                      TellaneValue::Object(CallObject(31, "2026-01-01 09:00:00", "01011110000", "0212345678", 3)));
         },
         0, 31},
        {"an answer without a call", [](CTellaneFake &f) { f.Script(tellane_method::GetCall, TellaneValue()); }, 0, 0},
        {"the link is down", [](CTellaneFake &f) { f.ScriptLinkDown(tellane_method::GetCall); }, -1, -5},
        {"an answer of another kind",
         [](CTellaneFake &f) {
             f.Script(tellane_method::GetCall, TellaneValue::Object(SmsObject(1, "", "", "", "")));
         },
         -2, -5},
    };
    for (const Case &c : cases) {
        c.script(m_fake);
        CCallLogTbData detail;
        detail.m_llCallLogNo = -5;
        EXPECT_EQ(CallLog().Tellane_GetCallForDelete(31, detail), c.expected) << c.label;
        EXPECT_EQ(detail.m_llCallLogNo, c.number) << c.label;
    }
}

} // namespace
