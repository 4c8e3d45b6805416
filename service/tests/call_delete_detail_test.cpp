// The call detail a delete asks for: an answer without a call means the
// service does not know it; a failed request is not such an answer. Whether
// the recording goes too is read from the stored call.
#include "call_log_test_util.h"

#include <functional>
#include <string>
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

// The delete asks the service to delete a recording only when the detail
// says the call has one: that comes from the local history, not the answer.
TEST_F(CallDeleteDetail, TheDetailTakesTheRecordingFromTheStoredCall)
{
    struct Case {
        const char *label;
        int64_t number;
        bool stored;
        int recordFile;
    };
    const Case cases[] = {
        {"a stored call with its recording", 41, true, 1},
        {"a stored call without one", 42, true, 0},
        {"a call the history does not hold", 43, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.stored) {
            CCallLogTbData stored = StoredCall(c.number, "2024-03-02 10:00:00", "01011110000", "0212345678");
            stored.m_bIsRecordFile = c.recordFile;
            stored.m_strCallIdForRecord = "REC-" + std::to_string(c.number);
            ASSERT_EQ(Db().CallLog_Add(stored), DBRET_OK);
        }
        m_fake.Script(tellane_method::GetCall, TellaneValue::Object(CallObject(c.number, "2024-03-02 10:00:00",
                                                                               "01011110000", "0212345678", 3)));
        // Fresh, as the delete hands it over.
        CCallLogTbData detail;
        ASSERT_EQ(CallLog().Tellane_GetCallForDelete(c.number, detail), 0);
        EXPECT_EQ(detail.m_llCallLogNo, c.number);
        EXPECT_EQ(detail.m_bIsRecordFile, c.recordFile);
        EXPECT_EQ(detail.m_strCallIdForRecord, c.stored ? "REC-" + std::to_string(c.number) : "");
    }
}

} // namespace
