// The whole version-check road against the simulator on loopback: no update,
// an update downloaded and verified, resumed after a cut or a stall, and the
// roads on which a patch must never run. The test drives the watchdog's
// ticks itself: faster than once a second where stalls are the point, so
// those cases stay short, and at the launcher's pace where none may come.
#include "LauncherSettings.h"
#include "PatchDownload.h"
#include "SimTestServer.h"
#include "VersionServer.h"
#include "WireJson.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct Recorder : IPatchDownloadEvents {
    std::mutex mutex;
    std::condition_variable cv;
    int shows = 0;
    std::uint64_t lastTotal = 0;
    std::uint64_t lastDone = 0;
    std::vector<int> exits;
    std::vector<int> retries;
    std::vector<int> errors;

    void OnVersionCheckShow() override
    {
        Note([&] { ++shows; });
    }
    void OnVersionCheckDownload(std::uint64_t total, std::uint64_t done) override
    {
        Note([&] {
            lastTotal = total;
            lastDone = done;
        });
    }
    void OnVersionCheckExit(int nRet) override
    {
        Note([&] { exits.push_back(nRet); });
    }
    void OnVersionCheckRetry(int count) override
    {
        Note([&] { retries.push_back(count); });
    }
    void OnDownloadError(int code, const std::string &) override
    {
        Note([&] { errors.push_back(code); });
    }

    template <class F> void Note(F f)
    {
        std::lock_guard lock(mutex);
        f();
        cv.notify_all();
    }
    bool Ended()
    {
        std::lock_guard lock(mutex);
        return EndedLocked();
    }
    // Whether the run ended by then.
    bool WaitForEnd(std::chrono::steady_clock::time_point until)
    {
        std::unique_lock lock(mutex);
        return cv.wait_until(lock, until, [this] { return EndedLocked(); });
    }
    bool EndedLocked() const { return !exits.empty() || !errors.empty(); }
};

class PatchDownloadTest : public ::testing::Test {
protected:
    PatchDownloadTest() : m_server(m_folder.Path()), m_admin(m_server.Port(), hvsim_test::kClientA) {}

    void SetVersion(const Json::Value &body) { ASSERT_EQ(m_admin.Admin("set-version", body).status, 200); }

    // Runs one launcher run, ticking every `tick`, until it ends (bounded).
    // Ticks ten times faster than the launcher's make the roads that stall
    // on purpose short; a road that must not stall runs at the launcher's
    // own pace (RunAtTheLaunchersPace), since on a busy machine a loopback
    // transfer can well be silent for two fast ticks.
    void Run(const std::string &clientVersion = "100000001", std::chrono::milliseconds tick = 100ms,
             std::chrono::milliseconds restartDelay = 500ms, std::chrono::seconds bound = 20s)
    {
        PatchDownloadSettings s;
        s.cmd = ParseLauncherCommandLine("[VerSrvIpPort=127.0.0.1:" +
                                         std::to_string(m_port ? m_port : m_server.Port()) +
                                         "][ADVERTISEMENT_HEIGHT=33]");
        s.clientVersion = clientVersion;
        s.tempFolder = m_folder.Path() / "tmp";
        s.machineId = "0123456789abcdef0123456789abcdef";
        s.userId = "demo01";
        s.publicKeyHex = std::string(kDefaultPatchPublicKeyHex);
        // Longer than the two ticks of a stall, as the real 2 s wait is.
        s.restartDelay = restartDelay;
        CDailyLog log(m_folder.Path().string() + "/", "OstrandLog");
        m_download = std::make_unique<CPatchDownload>(s, m_rec, log);
        m_download->NewStartHTTPDown();
        const auto deadline = std::chrono::steady_clock::now() + bound;
        auto nextTick = std::chrono::steady_clock::now() + tick;
        while (!m_rec.WaitForEnd(std::min(nextTick, deadline)) && std::chrono::steady_clock::now() < deadline) {
            if (std::chrono::steady_clock::now() < nextTick)
                continue;
            m_download->TimerTick();
            // As a window's timer: a late tick is not made up for.
            nextTick = std::chrono::steady_clock::now() + tick;
        }
        m_texts = m_download->Texts();
        m_path = m_download->DownFilePath();
        m_download.reset();
    }

    // The launcher's tick of a second and its two-second wait before a restart.
    void RunAtTheLaunchersPace(std::chrono::seconds bound = 40s) { Run("100000001", 1000ms, 2000ms, bound); }

    std::vector<std::string> Requests(const char *kind)
    {
        std::vector<std::string> out;
        const hvsim_test::Answer a = m_admin.Admin("version-requests");
        EXPECT_EQ(a.status, 200) << hvsim::WriteJson(a.body);
        for (const Json::Value &r : a.body["requests"])
            if (r["kind"].asString() == kind)
                out.push_back(r["text"].asString());
        return out;
    }

    hvsim_test::TempFolder m_folder;
    hvsim_test::SimTestServer m_server;
    hvsim_test::SimClient m_admin;
    Recorder m_rec;
    std::unique_ptr<CPatchDownload> m_download;
    int m_port = 0; // the version server's port when not the simulator's
    VersionCheckTexts m_texts;
    std::filesystem::path m_path;
};

std::string ReadAll(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Whether the file holds the simulator's test patch of that size; tells the
// sizes instead of printing both files when it does not.
::testing::AssertionResult IsTheTestPatch(const std::filesystem::path &path, int size)
{
    const std::string got = ReadAll(path);
    if (got == hvsim::MakeTestPatch(size))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " holds " << got.size() << " bytes, not the " << size
                                         << "-byte test patch";
}

Json::Value Update(const char *fault, int size = 300000)
{
    Json::Value body(Json::objectValue);
    body["currentVersion"] = "200000001";
    body["patchSize"] = size;
    body["fault"] = fault;
    return body;
}

TEST_F(PatchDownloadTest, NoUpdateStartsTheMainProgramWithTheReplysTexts)
{
    Json::Value body(Json::objectValue);
    body["bannerUrl"] = "http://127.0.0.1/banner";
    body["bannerHeight"] = 80;
    Json::Value n(Json::objectValue);
    n["id"] = "n1";
    n["url"] = "http://127.0.0.1/n1";
    n["width"] = 300;
    n["height"] = 200;
    body["notices"].append(n);
    SetVersion(body);
    Run();
    EXPECT_EQ(m_rec.exits, std::vector<int>{kExitStartMain});
    EXPECT_EQ(m_rec.shows, 0);
    EXPECT_EQ(m_texts.strSmsReply, "N");
    EXPECT_EQ(m_texts.strAdvertisementUrl, "http://127.0.0.1/banner");
    EXPECT_EQ(m_texts.nAdvertisementH, 80);
    ASSERT_EQ(m_texts.notices.size(), 1u);
    EXPECT_EQ(m_texts.notices[0].id, "n1");
    const auto checks = Requests("check");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], "{\"progId\": \"Halvick\", \"cliVer\": \"100000001\", \"isVerTest\": 0, \"isNotiTest\": 0, "
                         "\"isMetaTest\": 0, \"startNotiReq\": 1}");
    EXPECT_TRUE(Requests("patch").empty());
}

TEST_F(PatchDownloadTest, UpdateIsDownloadedVerifiedAndRuns)
{
    SetVersion(Update("none"));
    RunAtTheLaunchersPace();
    EXPECT_EQ(m_rec.exits, std::vector<int>{kExitRunPatch});
    EXPECT_EQ(m_rec.shows, 1);
    EXPECT_EQ(m_rec.lastDone, 300000u);
    EXPECT_EQ(m_rec.lastTotal, 300000u);
    EXPECT_TRUE(IsTheTestPatch(m_path, 300000));
    EXPECT_TRUE((std::filesystem::status(m_path).permissions() & std::filesystem::perms::owner_exec) !=
                std::filesystem::perms::none);
    const auto patches = Requests("patch");
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_NE(patches[0].find("macAddr=0123456789abcdef0123456789abcdef"), std::string::npos);
    EXPECT_NE(patches[0].find("srvVer=200000001"), std::string::npos);
    EXPECT_NE(patches[0].find("userId=demo01"), std::string::npos);
}

TEST_F(PatchDownloadTest, ResumesAfterACutOrAStall)
{
    for (const char *fault : {"cut-once", "stall-once"}) {
        SCOPED_TRACE(fault);
        m_rec.exits.clear();
        m_rec.retries.clear();
        m_admin.Admin("reset");
        SetVersion(Update(fault));
        // Ticks of 250 ms: a busy machine may leave a resumed download silent
        // for a moment, which must not use up the restarts.
        Run("100000001", 250ms, 600ms);
        EXPECT_EQ(m_rec.exits, std::vector<int>{kExitRunPatch});
        ASSERT_FALSE(m_rec.retries.empty());
        EXPECT_EQ(m_rec.retries.front(), 1);
        EXPECT_TRUE(IsTheTestPatch(m_path, 300000));
        const auto patches = Requests("patch");
        ASSERT_GE(patches.size(), 2u);
        EXPECT_EQ(patches[0].find("Range:"), std::string::npos);
        EXPECT_NE(patches[1].find("Range:bytes=150000-"), std::string::npos);
        EXPECT_GE(Requests("check").size(), 2u); // the restart checks again
    }
}

// The launcher's own timing: a tick a second and the two-second wait before a
// restart, against a server whose stalled thread stays busy for seconds.
TEST_F(PatchDownloadTest, ResumesAfterAStallWithTheLaunchersTiming)
{
    SetVersion(Update("stall-once", 64 * 1024));
    RunAtTheLaunchersPace();
    EXPECT_EQ(m_rec.exits, std::vector<int>{kExitRunPatch});
    EXPECT_TRUE(m_rec.errors.empty());
    EXPECT_TRUE(IsTheTestPatch(m_path, 64 * 1024));
    const auto patches = Requests("patch");
    ASSERT_GE(patches.size(), 2u);
    EXPECT_EQ(patches[0].find("Range:"), std::string::npos);
    EXPECT_NE(patches.back().find("Range:bytes=32768-"), std::string::npos);
    EXPECT_GE(Requests("check").size(), 2u);
}

TEST_F(PatchDownloadTest, APatchThatFailsNeverRuns)
{
    // The roads that fail every attempt use up all four restarts; the others
    // end after their download (a busy machine may add a restart there).
    struct Case {
        const char *fault;
        std::vector<int> exits;
        std::vector<int> errors;
        bool allRestarts;
    };
    const Case cases[] = {
        {"bad-signature", {kExitStartMain}, {}, false},
        // Complete as far as HTTP goes, but only half the patch: the
        // signature does not match.
        {"truncated", {kExitStartMain}, {}, false},
        {"patch-404", {}, {kGetFileError}, true},
        {"patch-500", {}, {kGetFileError}, true},
        {"malformed-json", {}, {kGetFileError}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        m_rec.exits.clear();
        m_rec.errors.clear();
        m_rec.retries.clear();
        m_admin.Admin("reset");
        SetVersion(Update(c.fault));
        Run();
        EXPECT_EQ(m_rec.exits, c.exits);
        EXPECT_EQ(m_rec.errors, c.errors);
        if (c.allRestarts) {
            EXPECT_EQ(m_rec.retries, (std::vector<int>{1, 2, 3, 4}));
        }
        EXPECT_FALSE(std::filesystem::exists(m_path) &&
                     (std::filesystem::status(m_path).permissions() & std::filesystem::perms::owner_exec) !=
                         std::filesystem::perms::none);
    }
}

// The check's reply comes after 12 s, far beyond two ticks: the ticks do not
// count while the check waits, so the update still arrives and runs.
TEST_F(PatchDownloadTest, ASlowVersionServerIsWaitedFor)
{
    SetVersion(Update("slow-check"));
    RunAtTheLaunchersPace();
    EXPECT_EQ(m_rec.exits, std::vector<int>{kExitRunPatch});
    EXPECT_TRUE(m_rec.errors.empty());
    EXPECT_TRUE(m_rec.retries.empty());
    EXPECT_EQ(Requests("check").size(), 1u);
    EXPECT_TRUE(IsTheTestPatch(m_path, 300000));
}

// A port on loopback that nothing listens on.
int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

TEST_F(PatchDownloadTest, AServerThatIsDownEndsInTheErrorWithoutAPatch)
{
    m_port = ClosedPort();
    ASSERT_NE(m_port, 0);
    Run();
    // Each check fails at once; the watchdog restarts it and gives up after
    // the last restart.
    EXPECT_TRUE(m_rec.exits.empty());
    EXPECT_EQ(m_rec.errors, std::vector<int>{kGetFileError});
    EXPECT_EQ(m_rec.retries.size(), 4u);
    EXPECT_EQ(m_rec.shows, 0);
}

} // namespace
