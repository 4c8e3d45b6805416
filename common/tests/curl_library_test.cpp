// libcurl's holds: opened by the first, closed by the last, usable again
// after, and kept loaded once a transfer may have left a thread inside it.
#include "CurlEasy.h"
#include "CurlGlobal.h"
#include "CurlLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(CurlLibrary, TheFirstHoldOpensItAndTheLastClosesIt)
{
    ASSERT_FALSE(IsCurlLoaded()) << "nothing in this program links libcurl or holds it between tests";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            const CCurlGlobal first;
            ASSERT_TRUE(first.IsReady());
            EXPECT_TRUE(IsCurlLoaded());
            {
                const CCurlGlobal second;
                ASSERT_TRUE(second.IsReady());
                EXPECT_EQ(&second.Lib(), &first.Lib());
            }
            EXPECT_TRUE(IsCurlLoaded()) << "the first hold still has it";
            // Usable after the second hold went: a handle and a message.
            CCurlEasy easy(first);
            EXPECT_TRUE(static_cast<bool>(easy));
            EXPECT_STREQ(first.Lib().easy_strerror(CURLE_OK), "No error");
        }
        EXPECT_FALSE(IsCurlLoaded()) << "the last hold closed it";
    }
}

TEST(CurlLibrary, HoldsFromManyThreadsAtOnce)
{
    std::atomic<int> ready{0};
    std::atomic<int> handles{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                const CCurlGlobal hold;
                if (!hold.IsReady())
                    continue;
                ++ready;
                const CCurlEasy easy(hold);
                if (easy)
                    ++handles;
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(ready.load(), 200);
    EXPECT_EQ(handles.load(), 200);
    EXPECT_FALSE(IsCurlLoaded());
}

TEST(CurlLibrary, AStopDuringTheNameLookupKeepsItLoaded)
{
    struct Case {
        CURLcode code;
        curl_off_t lookupMicros;
        bool mayLeaveResolver;
    };
    const Case cases[] = {
        {CURLE_OK, 0, false},
        {CURLE_OK, 120, false},
        {CURLE_ABORTED_BY_CALLBACK, 0, true},
        {CURLE_OPERATION_TIMEDOUT, 0, true},
        {CURLE_ABORTED_BY_CALLBACK, 35, false}, // stopped after the lookup
        {CURLE_OPERATION_TIMEDOUT, 35, false},
        {CURLE_COULDNT_CONNECT, 40, false},
        {CURLE_COULDNT_RESOLVE_HOST, 0, false}, // the lookup answered
        {CURLE_COULDNT_RESOLVE_PROXY, 0, false},
        {CURLE_URL_MALFORMAT, 0, false}, // no lookup began
        {CURLE_UNSUPPORTED_PROTOCOL, 0, false},
        {CURLE_OUT_OF_MEMORY, 0, true}, // unknown: the safe side
    };
    for (const Case &c : cases)
        EXPECT_EQ(CurlTransferMayLeaveResolverRunning(c.code, c.lookupMicros), c.mayLeaveResolver)
            << c.code << " after " << c.lookupMicros << " us";

    // Kept for good once asked: in a child, so this program's other tests
    // still see the library close.
    EXPECT_EXIT(
        {
            {
                const CCurlGlobal hold;
                if (!hold.IsReady())
                    std::exit(2);
                KeepCurlLoaded();
            }
            const bool kept = IsCurlLoaded();
            const CCurlGlobal again;
            std::exit(kept && again.IsReady() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
