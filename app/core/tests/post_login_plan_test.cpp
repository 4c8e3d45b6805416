/*
 * Checks the decisions made after a login: whether calls, messages, shared memos and the service's
 * address book are fetched whole or the local copy is kept, which address book step follows, and
 * whether records sync by themselves. These are plain functions of counts and return codes. The
 * backup scheduler is the exception: it keeps a minute counter, so its test feeds one object in
 * order.
 */
#include "BackupScheduler.h"
#include "PostLoginPlan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands for a count that failed; 0 is success throughout these tables.
constexpr int kFail = -100;

TEST(PostLoginPlan, CallsComeWholeWhenTheDatabaseHasNoneOrCannotCount)
{
    struct Case {
        int ret;
        int count;
        HistoryDownload expected;
    };
    // After a failed count the number beside it is ignored: 5 calls with kFail still mean a whole
    // download.
    const Case cases[] = {
        {0, 5, HistoryDownload::Offline},
        {0, 0, HistoryDownload::All},
        {kFail, 5, HistoryDownload::All},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseCallDownload(c.ret, c.count), c.expected) << c.ret << " " << c.count;
}

TEST(PostLoginPlan, MessagesComeWholeWhenSomeStillWait)
{
    struct Case {
        int ret;
        int count;
        int waitRet;
        int waiting;
        HistoryDownload expected;
    };
    // A failed count of the waiting messages works the other way: its 3 is ignored and the choice
    // stays Offline. One waiting message that was really counted is enough for All.
    const Case cases[] = {
        {0, 10, 0, 0, HistoryDownload::Offline},
        {0, 10, 0, 1, HistoryDownload::All},
        {0, 10, kFail, 3, HistoryDownload::Offline},
        {0, 0, 0, 0, HistoryDownload::All},
        {kFail, 10, 0, 0, HistoryDownload::All},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseSmsDownload(c.ret, c.count, c.waitRet, c.waiting), c.expected)
            << c.ret << " " << c.count << " " << c.waiting;
}

TEST(PostLoginPlan, SharedMemosComeWholeOnAnyDisagreement)
{
    EXPECT_FALSE(NeedFullPublicMemoDownload(0, 7, true, 7));
    EXPECT_FALSE(NeedFullPublicMemoDownload(0, 0, true, 0));
    EXPECT_TRUE(NeedFullPublicMemoDownload(0, 7, true, 8));
    // A control that cannot count answers a negative number, or 0 when the
    // link is gone: an empty local table must not take that for agreement.
    EXPECT_TRUE(NeedFullPublicMemoDownload(0, 0, true, -1));
    // The counts agree at 0 here, so the false flag alone must force the download.
    EXPECT_TRUE(NeedFullPublicMemoDownload(0, 0, false, 0));
    EXPECT_TRUE(NeedFullPublicMemoDownload(kFail, 7, true, 7));
}

TEST(PostLoginPlan, AServiceBookComesWholeOnlyIntoAnEmptyLocalCopy)
{
    struct Case {
        int groupRet, groups, entryRet, entries;
        bool fetch;
    };
    // Groups or entries alone are enough to keep the local copy, but both counts must have
    // succeeded: 500 entries don't help when the group count failed.
    const Case cases[] = {
        {0, 0, 0, 0, true},     // never held here
        {0, 0, 0, 500, false},  // entries at the root only
        {0, 3, 0, 0, false},    // groups without entries
        {0, 3, 0, 500, false},  // kept in step by the service's events
        {kFail, 0, 0, 500, true},
        {0, 3, kFail, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NeedServiceBook(c.groupRet, c.groups, c.entryRet, c.entries), c.fetch)
            << c.groupRet << " " << c.groups << " " << c.entryRet << " " << c.entries;
}

TEST(PostLoginPlan, FirstLoginBranchEndsAt93AndLaterLoginsAt95)
{
    struct Case {
        bool noEarlierLogin;
        int smsRet;
        int smsCount;
        bool first;
        int position;
        int focusDelay;
    };
    // A first login needs both no earlier login and no messages counted. The 12 beside kFail
    // doesn't count, so that row is still a first login.
    const Case cases[] = {
        {true, 0, 0, true, 93, 10000},
        {true, kFail, 12, true, 93, 10000},
        // Messages in the history (waiting ones or not): a later login.
        {true, 0, 12, false, 95, 2000},
        {false, 0, 0, false, 95, 2000},
    };
    for (const Case &c : cases) {
        // The answer is passed on to choose the step, so a wrong branch here shows in the position
        // and the delay as well.
        const bool first = IsFirstLoginAfterInstall(c.noEarlierLogin, c.smsRet, c.smsCount);
        EXPECT_EQ(first, c.first);
        const AddressbookLoadStep step = ChooseAddressbookLoadStep(first);
        EXPECT_EQ(step.nPosition, c.position);
        EXPECT_EQ(step.bNoticeNewInstall, c.first);
        EXPECT_EQ(step.nSearchFocusDelayMs, c.focusDelay);
    }
    EXPECT_STREQ(ChooseAddressbookLoadStep(true).text, "주소록 새로 받는 중 ... 기다려 주십시오.");
    EXPECT_STREQ(ChooseAddressbookLoadStep(false).text, "주소록 불러오는 중 ...");
}

TEST(PostLoginPlan, RecordSyncIsOffOnlyForFalse)
{
    struct Case {
        const char *value;
        bool automatic;
    };
    // Letter case is ignored but the text must match whole: "false " with its trailing space
    // leaves the sync on, as do an empty value and "(null)".
    const Case cases[] = {{"false", false}, {"FALSE", false}, {"False", false}, {"true", true},
                          {"", true},       {"(null)", true}, {"false ", true}};
    for (const Case &c : cases)
        EXPECT_EQ(IsRecordAutoSync(c.value), c.automatic) << c.value;
}

TEST(BackupScheduler, BacksUpAtEveryTwentiethMinuteOfTheRunWhileLoggedIn)
{
    // Logged in from minute 19 on: the first backup is still at minute 20.
    BackupScheduler scheduler;
    // The counter runs whether or not anyone is logged in. Counted from the login at minute 19,
    // the first backup would come at 38; here minutes 20 and 40 back up, and 60 is skipped because
    // the login ended at 50.
    for (unsigned minute = 1; minute <= 60; ++minute) {
        const bool loggedIn = minute >= 19 && minute < 50;
        const SchedulerAction action = scheduler.OnMinute(loggedIn);
        SchedulerAction expected = SchedulerAction::None;
        if (minute % 20 == 0)
            expected = loggedIn ? SchedulerAction::Backup : SchedulerAction::SkipNotLoggedIn;
        EXPECT_EQ(action, expected) << minute;
        // Checked on the logged-out minutes too, since a counter that paused there would shift
        // every later backup.
        EXPECT_EQ(scheduler.Counter(), minute);
    }
}

} // namespace
