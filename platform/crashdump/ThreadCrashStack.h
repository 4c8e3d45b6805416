// The crash handler's stack for a thread of the program's own. The handler
// runs on an alternate signal stack, which is a property of each thread: a
// thread without one that overflows its stack dies before the handler can
// write the report. A thread declares one of these first thing, and keeps
// it until it ends.
#pragma once

#include <csignal>
#include <cstddef>

class CThreadCrashStack {
public:
    CThreadCrashStack();
    // Puts the thread's earlier alternate stack (normally none) back, then
    // frees this one.
    ~CThreadCrashStack();
    CThreadCrashStack(const CThreadCrashStack &) = delete;
    CThreadCrashStack &operator=(const CThreadCrashStack &) = delete;

    // False when no stack could be had (the thread then runs as before).
    bool IsInstalled() const { return m_installed; }

private:
    void *m_memory = nullptr;
    std::size_t m_size = 0;
    stack_t m_previous{};
    bool m_installed = false;
};
