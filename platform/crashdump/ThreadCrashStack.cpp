/*
 * Maps memory for an alternate signal stack and registers it with sigaltstack, which acts on the
 * calling thread only, so the object must be built and destroyed on the same thread. A failure at
 * either step leaves m_installed false, and the destructor then does nothing.
 */
#include "ThreadCrashStack.h"

#include "CrashDump.h"

#include <sys/mman.h>

CThreadCrashStack::CThreadCrashStack()
{
    void *memory = ::mmap(nullptr, kCrashHandlerStackSize, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kCrashHandlerStackSize;
    if (::sigaltstack(&stack, &m_previous) != 0) {
        ::munmap(memory, kCrashHandlerStackSize);
        return;
    }
    m_memory = memory;
    m_size = kCrashHandlerStackSize;
    m_installed = true;
}

CThreadCrashStack::~CThreadCrashStack()
{
    if (!m_installed)
        return;
    stack_t previous = m_previous;
    // An earlier state without a stack is restored as an explicit SS_DISABLE.
    if (previous.ss_sp == nullptr || (previous.ss_flags & SS_DISABLE) != 0) {
        previous = stack_t{};
        previous.ss_flags = SS_DISABLE;
    }
    // The memory goes only once no signal can be delivered onto it.
    if (::sigaltstack(&previous, nullptr) == 0)
        ::munmap(m_memory, m_size);
}
