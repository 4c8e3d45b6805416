/*
 * Checks when the server may stand as import source, how each refusal message begins, and which
 * source the Next step yields.
 */
#include "import_source_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportSourceRules, TheServerNeedsConsentAndTheService)
{
    struct Case {
        int nUseBackup;
        bool bServiceOn;
        ServerChoice expected;
    };
    // Only 1 counts as consent: 2 is treated like 0. Missing consent also wins over a busy
    // service, as {0, false} shows.
    const Case cases[] = {
        {1, true, ServerChoice::Stands},
        {1, false, ServerChoice::ServiceBusy},
        {0, true, ServerChoice::AskConsent},
        {0, false, ServerChoice::AskConsent},
        {2, true, ServerChoice::AskConsent},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OnServerChoice({false, c.nUseBackup, c.bServiceOn}), c.expected) << c.nUseBackup << c.bServiceOn;
    EXPECT_EQ(ServerChoiceMessage(ServerChoice::Stands), "");
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ServerChoiceMessage(ServerChoice::AskConsent).rfind("서버에 '데이터 자동 저장' 동의한 경우에만", 0), 0u);
    EXPECT_EQ(ServerChoiceMessage(ServerChoice::ServiceBusy).rfind("현재, 서비스 사용량 증가로", 0), 0u);
    EXPECT_EQ(ImportFromOnNext(true), kImportFromServer);
    EXPECT_EQ(ImportFromOnNext(false), kImportFromPc);
}

} // namespace
