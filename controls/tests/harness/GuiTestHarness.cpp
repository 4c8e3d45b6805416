/*
 * Bounds a test run in time and gives it a virtual display. The watchdog's thread sleeps on a
 * condition variable until the destructor reports the end or the bound passes. The server is a
 * forked Xvfb that reports its display number through a pipe, and Start must succeed before the
 * toolkit reads DISPLAY.
 */
#include "GuiTestHarness.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

CTestWatchdog::CTestWatchdog(std::chrono::seconds bound, const char* what)
    : m_thread([this, bound, what] {
          std::unique_lock lock(m_mutex);
          if (!m_done.wait_for(lock, bound, [this] { return m_finished; })) {
              std::fprintf(stderr, "watchdog: the %s tests hung; ending the run\n", what);
              std::_Exit(3);
          }
      })
{
}

CTestWatchdog::~CTestWatchdog()
{
    {
        // Set under the lock, so the thread cannot miss the change between testing the flag and
        // going to sleep.
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_one();
    m_thread.join();
}

CPrivateXServer::~CPrivateXServer()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool CPrivateXServer::Start(const char *screen)
{
    int fds[2];
    // Close-on-exec keeps stray copies out of Xvfb. dup2 clears the flag on descriptor 3, but does
    // nothing if the pipe already sits there, hence the separate case.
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
        // -noreset: no reset (and no refused connections) when the last
        // client leaves between two windows.
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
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
    // Waits up to ten seconds for each byte; a server that dies closes the pipe, which ends the
    // loop too.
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
