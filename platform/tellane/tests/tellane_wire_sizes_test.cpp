// The control's stand-in against the simulator with the largest data the
// program allows in each answer that carries a book, a history or a
// recording: every one arrives whole. The books and histories are seeded
// with each text at its longest (Korean, the kind that takes the most room
// on the wire).
#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "HVDTypes.h"
#include "SimTestServer.h"
#include "TellaneWire.h"
#include "base64_text.h"
#include "cp949.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>

namespace {

using namespace std::chrono_literals;

class WireSizesTest : public ::testing::Test {
protected:
    WireSizesTest()
    {
        std::signal(SIGPIPE, SIG_IGN);
        TellaneSimOptions options;
        options.eventWait = 200ms;
        options.retryDelay = 100ms;
        sim.emplace("127.0.0.1", server.Port(), dispatcher, options);
    }
    void LogIn() { ASSERT_EQ(sim->Login(1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword), 200); }
    void Admin(const std::string &command, std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        const hvsim_test::Answer a = admin.Admin(command, hvsim_test::UserBody(hvsim::kDemoUser, members));
        ASSERT_EQ(a.status, 200) << command << ": " << a.body.toStyledString();
    }

    hvsim_test::TempFolder folder;
    hvsim_test::SimTestServer server{folder.Path()};
    hvsim_test::SimClient admin{server.Port(), hvsim_test::kClientB};
    CTellaneEventDispatcher dispatcher;
    std::optional<CTellaneSim> sim;
};

// A company book of 50000 entries in one group and a shared book of 5000,
// each text of every entry at the entry window's limit.
TEST_F(WireSizesTest, BooksOfTheLargestSizeComeWhole)
{
    struct Case {
        int16_t nKind;
        int nCount;
    };
    const Case cases[] = {{3, static_cast<int>(tellane_wire::kCompanyBookMaxItems)}, {2, 5000}};
    for (const Case &c : cases)
        Admin("seed-addresses", {{"kind", c.nKind}, {"count", c.nCount}, {"full", true}});
    LogIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nKind);
        const HVDList list = sim->GetAddressDataList(c.nKind, "0");
        ASSERT_TRUE(list.has_value()) << sim->GetLastResult();
        ASSERT_EQ(list->size(), static_cast<size_t>(c.nCount));
        const auto last = HVDAs<HVDAddressData>(list->back());
        ASSERT_TRUE(last.has_value());
        // 15 Korean syllables and the number, 30 bytes in code page 949.
        const std::string number = std::to_string(c.nCount);
        EXPECT_EQ(last->GetText("ad_name").size(), (30 - number.size()) / 2 * 3 + number.size());
        EXPECT_EQ(last->GetText("ad_memo").size(), 128u * 3);
        EXPECT_EQ(last->GetText("ad_favorite").size(), 128u * 3);
    }
}

// 30000 calls and 30000 messages of 2000 bytes each, as the full downloads
// ask for them.
TEST_F(WireSizesTest, HistoriesOfTheLargestSizeComeWhole)
{
    const int nRows = static_cast<int>(tellane_wire::kHistoryMaxRows);
    Admin("seed-history", {{"calls", nRows}, {"messages", nRows}, {"long", true}});
    LogIn();
    struct Case {
        const char *method;
        std::function<HVDList()> fetch;
        // The text at its longest in every row, in code-page bytes.
        const char *textProp;
        size_t nTextBytes;
    };
    const Case cases[] = {
        {"GetSmsList", [&] { return sim->GetSmsList(1, 0, nRows); }, "Message", tellane_wire::kLongMessageMaxBytes},
        {"GetCallList", [&] { return sim->GetCallList(1, 0, nRows); }, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const HVDList list = c.fetch();
        ASSERT_TRUE(list.has_value()) << sim->GetLastResult();
        ASSERT_EQ(list->size(), static_cast<size_t>(nRows));
        if (!c.textProp)
            continue;
        size_t nLongest = 0;
        for (const HVDObject &row : *list)
            nLongest = std::max(nLongest, Cp949ByteLength(row.GetText(c.textProp)));
        EXPECT_EQ(nLongest, c.nTextBytes);
    }
}

// The longest recording the service keeps travels as Base64 text.
TEST_F(WireSizesTest, TheLongestRecordingComesWhole)
{
    const auto audioBytes = static_cast<int64_t>(tellane_wire::kRecordingMaxAudioBytes);
    Admin("add-call",
          {{"caller", "01011112222"}, {"callee", "0212345678"}, {"id", Json::Int64(7000000777)}, {"recorded", 1}});
    Admin("add-recording", {{"callNo", "7000000777"},
                            {"caller", "01011112222"},
                            {"callee", "0212345678"},
                            {"callTime", "2026-12-01 10:00:00"},
                            {"audioBytes", audioBytes}});
    LogIn();
    const std::string text = sim->GetRecordFile("7000000777", 0);
    ASSERT_EQ(sim->GetLastResult(), 200);
    const auto audio = Base64Decode(text);
    ASSERT_TRUE(audio.has_value()) << text.size();
    EXPECT_GE(static_cast<int64_t>(audio->size()), audioBytes);
}

} // namespace
