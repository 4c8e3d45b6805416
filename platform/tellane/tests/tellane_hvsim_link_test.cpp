// The control's stand-in against the simulator while the service works on
// the user's own long request (the backup document of a whole book): the
// event poll goes on being answered, an event raised meanwhile arrives, and
// no lost link is reported, however long the service takes over it.
#include "CTellaneEventRecorder.h"
#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "StepHold.h"
#include "tellane_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <future>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr const char *kDocument =
    "<contact><address_group/><address_phone><item><ap_seqno>1</ap_seqno><ap_number>01012345678</ap_number></item>"
    "</address_phone><address_link/><address_data><item><ad_seqno>1</ad_seqno><ad_name>홍길동</ad_name>"
    "<ad_mnumber>1</ad_mnumber></item></address_data></contact>";

// Counts the waits of the caller's call for its answer (kTellaneWaitHookInterval each).
class WaitCount {
public:
    void Add()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_n;
        }
        m_cv.notify_all();
    }
    bool WaitFor(int n)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, 60s, [&] { return m_n >= n; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_n = 0;
};

size_t CountOf(const CTellaneEventRecorder &sink, TellaneEventId id)
{
    return static_cast<size_t>(
        std::count_if(sink.Events().begin(), sink.Events().end(), [id](const TellaneEvent &e) { return e.id == id; }));
}

} // namespace

TEST(CTellaneSimAgainstHvsim, TheLinkStaysUpWhileTheServiceWorksOnTheUsersOwnLongRequest)
{
    std::signal(SIGPIPE, SIG_IGN);
    hvsim_test::TempFolder folder;
    hvsim_test::SimTestServer server{folder.Path()};
    hvsim_test::SimClient admin{server.Port(), hvsim_test::kClientB};
    LogCollector log;
    CTellaneEventDispatcher dispatcher;
    EventPump pump{dispatcher};
    CTellaneEventRecorder sink;
    // Short waits, so that a poll the service kept waiting would give up
    // several times while the request is held.
    TellaneSimOptions options;
    options.readTimeout = 300ms;
    options.eventWait = 100ms;
    options.retryDelay = 20ms;
    options.bulkReadTimeout = 60s;
    options.log = log.Fn();
    CTellaneSim tellane("127.0.0.1", server.Port(), dispatcher, options);
    ASSERT_EQ(tellane.Login(1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword), 200);
    ASSERT_TRUE(pump.PumpUntil(sink, [&] { return CountOf(sink, TellaneEventId::Login) > 0; }));

    WaitCount waits;
    std::future<int32_t> import;
    hvsim_test::StepHold hold{server.Server(), "AddressXmlImport"};
    import = std::async(std::launch::async, [&] {
        tellane.SetWaitHook([&waits] { waits.Add();
});
return tellane.AddressXmlImport(6, kDocument);
});
ASSERT_TRUE(hold.WaitReached()) << "the request never reached the service's work";

// Held while a poll kept waiting would have given up three times over.
const auto pollBound = options.readTimeout + options.eventWait;
ASSERT_TRUE(waits.WaitFor(static_cast<int>(3 * pollBound / kTellaneWaitHookInterval)));
dispatcher.Pump(sink);
EXPECT_EQ(CountOf(sink, TellaneEventId::Connect), 1u) << "a lost link while the service works";
EXPECT_TRUE(log.Warnings().empty()) << ::testing::PrintToString(log.Warnings());
// An event the service raises meanwhile reaches the program.
ASSERT_EQ(admin.Admin("set-password", hvsim_test::UserBody(hvsim::kDemoUser, {{"password", "새암호1234!"}})).status,
          200);
EXPECT_TRUE(pump.PumpUntil(sink, [&] { return CountOf(sink, TellaneEventId::ChangePasswd) > 0; }));
hold.Release();
ASSERT_EQ(import.get(), 200);
EXPECT_EQ(tellane.GetLastResult(), 200);

dispatcher.Pump(sink);
EXPECT_EQ(CountOf(sink, TellaneEventId::Connect), 1u) << "only the Connect of the login";
EXPECT_EQ(sink.Events().back().id, TellaneEventId::ChangePasswd);
EXPECT_TRUE(log.Warnings().empty()) << ::testing::PrintToString(log.Warnings());
}
