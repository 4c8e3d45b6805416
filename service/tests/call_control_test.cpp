// Block-list entries and the requests about a call the service is about to
// end, against the scripted control.
#include "service_test_util.h"

#include "CCallControlService.h"

namespace {

// Needs no set-up of its own, as these requests carry the line and call numbers they are given.
class CallControlTest : public ServiceTest {
protected:
    CCallControlService &Service() { return m_svc->CallControl(); }
};

TEST_F(CallControlTest, BlockListAdditionMapsTheControlsAnswer)
{
    // 200 becomes 0 and 0 becomes -1, so a caller can take 0 as success. Other codes pass through
    // unchanged.
    const struct Case {
        int32_t answer;
        int expected;
    } cases[] = {{200, 0}, {0, -1}, {4110, 4110}, {1600, 1600}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // The code is given both as the answer's value and as the result that comes with it.
        m_fake.Script(tellane_method::SetBlockList, TellaneValue::Number(c.answer), c.answer);
        EXPECT_EQ(Service().Tellane_SetBlockList(2, 1, "0212345678", "01099998888"), c.expected);
    }
    const auto calls = m_fake.CallsOf(tellane_method::SetBlockList);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(std::get<int16_t>(calls[0].args[0]), 2);
    EXPECT_EQ(std::get<std::string>(calls[0].args[3]), "01099998888");
}

TEST_F(CallControlTest, CallEndRequestsPassTheirArgumentsAndResultsUnchanged)
{
    // Only the extension is scripted. The other two requests get the fake's own 200 and return it
    // as 200, not turned into 0 as for the block list.
    m_fake.Script(tellane_method::CallExtend, TellaneValue::Number(301), 301);
    EXPECT_EQ(Service().Tellane_CallExtend("7000000001", "sim-1", 2, 600), 301);
    EXPECT_EQ(Service().Tellane_CallTerminateCancel("7000000001", "sim-1", 1), 200);
    EXPECT_EQ(Service().Tellane_CallForceEnd("7000000001", "sim-1", 2, "m2"), 200);
    const auto extend = m_fake.CallsOf(tellane_method::CallExtend);
    ASSERT_EQ(extend.size(), 1u);
    // std::get throws if the argument has another type, so this also checks that the seconds are
    // sent as a 16-bit number.
    EXPECT_EQ(std::get<int16_t>(extend[0].args[3]), 600);
    const auto end = m_fake.CallsOf(tellane_method::CallForceEnd);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(std::get<std::string>(end[0].args[3]), "m2");
}

} // namespace
