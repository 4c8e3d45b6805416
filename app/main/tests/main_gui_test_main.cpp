// Main of the main program's window tests: a virtual display of their own,
// the font alias before the toolkit starts, wx started once, its log on
// stderr, asserts of wx failing the test instead of opening a box, and a
// watchdog that ends a hung run.
#include "main_gui_test_support.h"

#include "module_folder.h"
#include "skin_fonts.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <poll.h>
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
                  std::fputs("watchdog: the main window tests hung; ending the run\n", stderr);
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

// A display of the tests' own: they click through the display server, which
// window tests running at the same time on a shared display would disturb.
// Xvfb picks a free display and tells its number through -displayfd.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // The server ends with the tests, even when the watchdog ends them.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char *>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && ::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        ::close(fds[0]);
        if (!number.empty())
            ::setenv("DISPLAY", (":" + number).c_str(), 1);
        else
            Stop();
    }
    ~PrivateDisplay() { Stop(); }
    bool Ok() const { return m_pid > 0; }

private:
    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    pid_t m_pid = -1;
};

class TestApp : public wxApp {
public:
    void OnAssertFailure(const wxChar *file, int line, const wxChar *, const wxChar *cond, const wxChar *msg) override
    {
        ADD_FAILURE() << "wx assertion " << wxString(cond).utf8_string() << " " << wxString(msg).utf8_string() << " at "
                      << wxString(file).utf8_string() << ":" << line;
    }
};

} // namespace

bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit)
{
    if (pred())
        return true;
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

std::string TestOutputFolder()
{
    return HALVICK_TEST_OUTPUT_DIR;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // discovery at build time has no display

    PrivateDisplay display;
    if (!display.Ok()) {
        std::fputs("the window tests could not start their virtual display (Xvfb)\n", stderr);
        return 1;
    }
    const std::filesystem::path runtime =
        std::filesystem::path(TestOutputFolder()) / ("runtime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    InstallFontAlias(GetModuleFolder());

    int result = 1;
    {
        Watchdog watchdog(std::chrono::seconds(60));
        wxApp::SetInstance(new TestApp);
        if (!wxEntryStart(argc, argv)) {
            std::fputs("wx could not start\n", stderr);
        } else {
            delete wxLog::SetActiveTarget(new wxLogStderr);
            result = RUN_ALL_TESTS();
            wxEntryCleanup();
        }
    }
    std::filesystem::remove_all(runtime);
    return result;
}
