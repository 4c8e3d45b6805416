// Histories that a full disk (or a file that takes no write) kept from being
// stored: the download that lost rows stays owed, the histories are read
// again once a write works, and a retry that fails again waits longer each
// time. The faults come through a file layer that fails writes on demand.
#include "call_log_test_util.h"

#include "WriteFaultRetry.h"
#include "WriteFaultVfs.h"

#include <sqlite3.h>

namespace {

using namespace std::chrono_literals;

TEST(WriteFaultRetryTest, ARetryThatFailsWaitsLongerEachTimeUpToALimit)
{
    const CWriteFaultRetry::TimePoint t0 = std::chrono::system_clock::now();
    CWriteFaultRetry retry;
    EXPECT_FALSE(retry.Due(t0));
    retry.Owe();
    EXPECT_TRUE(retry.Due(t0));

    struct Case {
        std::chrono::minutes pause;
    };
    // Each failed retry at `now`: not due a second before the pause ends, due at its end.
    const Case cases[] = {{1min}, {2min}, {4min}, {8min}, {16min}, {16min}, {16min}};
    CWriteFaultRetry::TimePoint now = t0;
    for (const Case &c : cases) {
        retry.Retried(false, now);
        EXPECT_TRUE(retry.Owed());
        EXPECT_FALSE(retry.Due(now + c.pause - 1s)) << c.pause.count();
        EXPECT_TRUE(retry.Due(now + c.pause)) << c.pause.count();
        now += c.pause;
    }
    retry.Retried(true, now);
    EXPECT_FALSE(retry.Owed());
    EXPECT_FALSE(retry.Due(now + 1h));

    // Owed again later: due at once, and the pauses start over.
    retry.Owe();
    EXPECT_TRUE(retry.Due(now));
    retry.Retried(false, now);
    EXPECT_TRUE(retry.Due(now + 1min));
    // Room again on the disk: due at once, whatever pause the failures set.
    retry.Retried(false, now);
    EXPECT_FALSE(retry.Due(now));
    retry.RoomAgain();
    EXPECT_TRUE(retry.Due(now));
    retry.Retried(false, now);
    EXPECT_TRUE(retry.Due(now + 1min)) << "the pauses start over";
    retry.Forget();
    EXPECT_FALSE(retry.Due(now + 1h));
}

class WriteFaultReadAgainTest : public CallLogTest {
protected:
    WriteFaultReadAgainTest() : m_vfs(m_prog.folder)
    {
        // Reopened through the file layer that fails writes on demand.
        Db().CloseDB();
        std::string error;
        if (!Db().OpenDB(m_prog.folder, "Halvick.dat", error))
            throw std::runtime_error(error);
        Db().SetUserID("demo01");
        // Wired as the main window wires it.
        Db().SetWriteFaultHandler([this](DbWriteFault fault) {
            if (fault == DbWriteFault::None)
                m_bWorksAgain = true;
            else
                m_svc->OnDataWriteFault();
        });
        m_fake.Script(tellane_method::GetCallMemoCount, TellaneValue::Number(0));
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        FireAndPump<&ITellaneEvents::OnConnect>(1);
    }
    void ScriptHistories(int nCalls, int nMessages)
    {
        std::vector<HVDObject> calls, messages;
        for (int i = 0; i < nCalls; ++i)
            calls.push_back(
                CallObject(100 + i, "2026-01-02 09:00:00", "0102222" + std::to_string(1000 + i), "0212345678", 3));
        for (int i = 0; i < nMessages; ++i)
            messages.push_back(SmsObject(200 + i, "2026-01-02 09:05:00", "0103333" + std::to_string(1000 + i),
                                         "0212345678", "문자 " + std::to_string(i)));
        m_fake.SetDefault(tellane_method::GetCallCount, TellaneValue::Number(nCalls));
        m_fake.SetDefault(tellane_method::GetCallList, TellaneValue::List(calls));
        m_fake.SetDefault(tellane_method::GetSmsCount, TellaneValue::Number(nMessages));
        m_fake.SetDefault(tellane_method::GetSmsList, TellaneValue::List(messages));
    }

    test_support::WriteFaultVfs m_vfs;
    bool m_bWorksAgain = false;
};

TEST_F(WriteFaultReadAgainTest, DownloadsAFullDiskRefusedStayOwedAndAreReadAgainOnceAWriteWorks)
{
    ASSERT_TRUE(m_vfs.Registered());
    ScriptHistories(3, 2);
    // Each row of a download refused (the batch itself may survive each
    // refused row): the download does not count as read.
    for (const int code : {SQLITE_FULL, SQLITE_READONLY, SQLITE_IOERR_WRITE}) {
        m_bWorksAgain = false;
        m_vfs.FailWrites(code);
        EXPECT_FALSE(CallLog().Download_CallLog(2, 3)) << code;
        EXPECT_EQ(m_svc->Gaps().OwedCalls(), (std::map<int, int>{{2, 3}})) << code;
        EXPECT_FALSE(CallLog().Download_SmsLogAll(1)) << code;
        EXPECT_EQ(CountRows("CallLog"), 0) << code;
        EXPECT_EQ(CountRows("SmsLog"), 0) << code;
        EXPECT_TRUE(m_svc->OwesAfterWriteFault()) << code;
        EXPECT_TRUE(m_svc->Gaps().Has(SessionGap::CallHistoryAll)) << code;
        EXPECT_TRUE(m_svc->Gaps().Has(SessionGap::SmsHistoryAll)) << code;

        // Still failing: the retry reads, stores nothing and waits a minute.
        const size_t fetchesBefore = m_fake.CallsOf(tellane_method::GetCallList).size();
        m_svc->RetryAfterWriteFault();
        EXPECT_GT(m_fake.CallsOf(tellane_method::GetCallList).size(), fetchesBefore) << code;
        EXPECT_TRUE(m_svc->OwesAfterWriteFault()) << code;
        const size_t fetchesAfterRetry = m_fake.CallsOf(tellane_method::GetCallList).size();
        m_svc->RetryAfterWriteFault();
        EXPECT_EQ(m_fake.CallsOf(tellane_method::GetCallList).size(), fetchesAfterRetry) << "no pause " << code;

        // The space is back: the first write that works says so, and the
        // retry stores both histories whole.
        m_vfs.Disarm();
        EXPECT_FALSE(m_bWorksAgain);
        ASSERT_EQ(Db().SysConfig_Set("", "T", "A", std::to_string(code)), DBRET_OK);
        EXPECT_TRUE(m_bWorksAgain) << code;
        m_now += 1min;
        m_svc->RetryAfterWriteFault();
        EXPECT_EQ(CountRows("CallLog"), 3) << code;
        EXPECT_EQ(CountRows("SmsLog"), 2) << code;
        EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
        EXPECT_FALSE(m_svc->OwesAfterWriteFault()) << code;

        ASSERT_TRUE(Db().ExecQuery("DELETE FROM CallLog"));
        ASSERT_TRUE(Db().ExecQuery("DELETE FROM SmsLog"));
    }
}

TEST_F(WriteFaultReadAgainTest, AFaultWhileLoggedOutOwesNothing)
{
    ASSERT_TRUE(m_vfs.Registered());
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    m_vfs.FailWrites(SQLITE_FULL);
    EXPECT_NE(Db().SysConfig_Set("", "T", "A", "1"), DBRET_OK);
    EXPECT_FALSE(m_svc->OwesAfterWriteFault());
    EXPECT_TRUE(m_svc->Gaps().Empty());
}

} // namespace
