// What every window-test binary needs before wx starts: an X server of its
// own and a watchdog that ends a hung run. No wx here.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>

// Ends the process when the tests have not finished within the bound.
class CTestWatchdog {
public:
    CTestWatchdog(std::chrono::seconds bound, const char* what);
    ~CTestWatchdog();
    CTestWatchdog(const CTestWatchdog&) = delete;
    CTestWatchdog& operator=(const CTestWatchdog&) = delete;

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
class CPrivateXServer {
public:
    CPrivateXServer() = default;
    ~CPrivateXServer();
    CPrivateXServer(const CPrivateXServer&) = delete;
    CPrivateXServer& operator=(const CPrivateXServer&) = delete;

    // Sets DISPLAY to the new server, whose screen is WIDTHxHEIGHTxDEPTH;
    // false when none could be started.
    bool Start(const char *screen = "1280x1024x24");

private:
    pid_t m_pid = -1;
};
