// Main of the window tests: an X server of their own, the font alias before
// the toolkit starts, wx started once for all tests, wx logging to stderr (a
// log window would wait for a click that never comes), and a watchdog that
// ends a hung run.
#include "gui_test_support.h"

#include "module_folder.h"
#include "skin_fonts.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ends the process when the tests have not finished within the bound.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds bound)
        : m_thread([this, bound] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, bound, [this] { return m_finished; })) {
                  std::fputs("watchdog: the window tests hung; ending the run\n", stderr);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// An X server of this process's own. ctest runs test processes side by
// side; on one shared display their pointer moves, focus and screen reads
// would cross. Xvfb picks a free display itself (-displayfd), so parallel
// starts never collide, and it ends with this process (also when the
// watchdog ends it).
class PrivateXServer {
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;
    ~PrivateXServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Sets DISPLAY to the new server; false when none could be started.
    bool Start()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The display number goes to descriptor 3 of the server.
            if (fds[1] == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(fds[1], 3);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0)
                ::dup2(quiet, STDERR_FILENO);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            return false;
        }
        std::string number;
        pollfd pfd{fds[0], POLLIN, 0};
        while (::poll(&pfd, 1, 10000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

private:
    pid_t m_pid = -1;
};

} // namespace

bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit)
{
    if (pred())
        return true;
    // A real nested loop: GTK hands pointer motion over on its frame clock,
    // which only a running loop drives.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    wxGUIEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (pred() || std::chrono::steady_clock::now() >= deadline)
            loop.Exit();
    });
    check.Start(10);
    loop.Run();
    check.Stop();
    return pred();
}

void PumpFor(std::chrono::milliseconds duration)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, duration + std::chrono::seconds(1));
}

std::string TestOutputFolder()
{
    return HV_TEST_OUTPUT_DIR;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // test discovery at build time has no display

    PrivateXServer xserver;
    if (!xserver.Start() && std::getenv("DISPLAY") == nullptr) {
        std::fputs("the window tests need Xvfb (package xvfb) or a display\n", stderr);
        return 1;
    }
    // A private runtime folder: the font alias writes its file there.
    const std::filesystem::path runtime =
        std::filesystem::path(TestOutputFolder()) / ("runtime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (!InstallFontAlias(GetModuleFolder()))
        std::fputs("font alias not installed; Korean text falls back to the system's fonts\n", stderr);

    int result = 1;
    {
        Watchdog watchdog(std::chrono::seconds(60));
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv)) {
            std::fputs("wx could not start\n", stderr);
        } else {
            delete wxLog::SetActiveTarget(new wxLogStderr);
            wxInitAllImageHandlers();
            result = RUN_ALL_TESTS();
            wxEntryCleanup();
        }
    }
    std::filesystem::remove_all(runtime);
    return result;
}
