#include "CrashDump.h"

#include "CrashDumpFormat.h"
#include "PrivateFiles.h"
#include "SignalSafeText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using crashdump::SignalSafeText;

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 128;
constexpr int kMaxSerial = 20;
// A report's file name is the program name and at most 29 more bytes.
constexpr std::size_t kMaxProgramName = 128;
// How long a second crashing thread lets the first finish its report.
constexpr time_t kOtherThreadGraceSeconds = 5;

// A signal handler reaches only process-wide state, so what it needs is kept
// here, filled in at installation, and never allocated inside the handler.
struct HandlerState {
    char folder[PATH_MAX];
    char program[kMaxProgramName + 1];
    char buildText[4096];
    long long utcOffsetSeconds;
    char path[PATH_MAX];
    char report[8192];
    void *frames[kMaxFrames];
};
HandlerState g_state;
alignas(16) char g_altStack[kCrashHandlerStackSize];
std::atomic_flag g_reporting = ATOMIC_FLAG_INIT;

void WriteAllSafe(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, const SignalSafeText &text)
{
    WriteAllSafe(fd, text.c_str(), text.size());
}

// Opens a new report file; -1 when none can be made (g_state.path then
// holds nothing of use).
int OpenReportFile(const crashdump::CivilTime &time)
{
    if (g_state.folder[0] == '\0')
        return -1;
    for (int serial = 1; serial <= kMaxSerial; ++serial) {
        SignalSafeText path(g_state.path, sizeof g_state.path);
        path.Add(g_state.folder).AddChar('/');
        crashdump::AddDumpFileName(path, g_state.program, time, serial);
        if (path.Overflowed())
            return -1;
        const int fd = ::open(g_state.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600); // the umask may have taken bits away
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

void AddReportHeader(SignalSafeText &text, int signal, const siginfo_t *info, const crashdump::CivilTime &time,
                     std::uintptr_t pc)
{
    text.Add("Crash report of ").Add(g_state.program).AddChar('\n');
    text.Add("Signal: ").AddDecimal(signal).AddChar(' ').Add(crashdump::FatalSignalName(signal));
    if (info) {
        text.Add(", code ").AddDecimal(info->si_code);
        if (info->si_code <= 0)
            text.Add(", sent by pid ").AddDecimal(info->si_pid);
        else if (signal != SIGABRT)
            text.Add(", address ").AddHex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    text.AddChar('\n');
    text.Add("Process: ").AddDecimal(::getpid()).Add(", thread ").AddDecimal(::syscall(SYS_gettid)).AddChar('\n');
    text.Add("Time: ");
    crashdump::AddDateTime(text, time);
    const long long offset = g_state.utcOffsetSeconds;
    text.Add(" (UTC").AddChar(offset < 0 ? '-' : '+');
    const long long magnitude = offset < 0 ? -offset : offset;
    text.AddPadded(magnitude / 3600, 2).AddChar(':').AddPadded(magnitude % 3600 / 60, 2).Add(")\n");
    text.Add("Build: ").Add(g_state.buildText).AddChar('\n');
    if (pc != 0)
        text.Add("Program counter: ").AddHex(pc).AddChar('\n');
    text.Add("Backtrace:\n");
}

// The program counter of the interrupted code, and whether it lies in a
// loaded file. A call through a freed or garbage pointer jumps to code that
// is nowhere: the unwinder, finding no frame description there, would stop
// at once and leave the report without a single frame of the program. The
// interrupted frame is then taken as returned to its caller (the return
// address is where the call left it), which the unwinder can follow; the
// handler never returns, so the changed context is never resumed.
std::uintptr_t TakeInterruptedPc(void *context)
{
    auto *uc = static_cast<ucontext_t *>(context);
    if (uc == nullptr)
        return 0;
#if defined(__x86_64__)
    greg_t *regs = uc->uc_mcontext.gregs;
    const auto pc = static_cast<std::uintptr_t>(regs[REG_RIP]);
    Dl_info where{};
    if (pc != 0 && ::dladdr(reinterpret_cast<void *>(pc), &where) != 0)
        return pc;
    // Right after a call the return address is on top of the stack.
    const auto *sp = reinterpret_cast<const std::uintptr_t *>(regs[REG_RSP]);
    if (sp == nullptr)
        return pc;
    regs[REG_RIP] = static_cast<greg_t>(*sp);
    regs[REG_RSP] += static_cast<greg_t>(sizeof(std::uintptr_t));
    return pc;
#elif defined(__aarch64__)
    const auto pc = static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
    Dl_info where{};
    if (pc != 0 && ::dladdr(reinterpret_cast<void *>(pc), &where) != 0)
        return pc;
    // A call leaves its return address in the link register.
    uc->uc_mcontext.pc = uc->uc_mcontext.regs[30];
    return pc;
#else
    return 0;
#endif
}

// The interrupted code's frame in the unwinder's list, so that the report
// starts there rather than with the handler's own frames; 0 when it is not
// found (the whole list is written then).
int FirstInterruptedFrame(void *const *frames, int count, void *context)
{
    auto *uc = static_cast<ucontext_t *>(context);
    if (uc == nullptr)
        return 0;
#if defined(__x86_64__)
    const auto resumed = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    const auto resumed = static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    const std::uintptr_t resumed = 0;
#endif
    for (int i = 0; i < count; ++i)
        if (reinterpret_cast<std::uintptr_t>(frames[i]) == resumed)
            return i;
    return 0;
}

void WriteReport(int signal, const siginfo_t *info, void *context)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const crashdump::CivilTime time = crashdump::CivilTimeOf(now.tv_sec + g_state.utcOffsetSeconds);

    const int fileFd = OpenReportFile(time);
    const int fd = fileFd >= 0 ? fileFd : STDERR_FILENO;
    SignalSafeText text(g_state.report, sizeof g_state.report);
    const std::uintptr_t pc = TakeInterruptedPc(context);
    AddReportHeader(text, signal, info, time, pc);
    WriteText(fd, text);
    const int frames = ::backtrace(g_state.frames, kMaxFrames);
    const int first = FirstInterruptedFrame(g_state.frames, frames, context);
    ::backtrace_symbols_fd(g_state.frames + first, frames - first, fd);
    WriteAllSafe(fd, "End of report\n", 14);

    text.Clear();
    text.Add(g_state.program).Add(": fatal signal ").AddDecimal(signal).AddChar(' ');
    text.Add(crashdump::FatalSignalName(signal));
    if (fileFd >= 0) {
        ::fsync(fileFd);
        ::close(fileFd);
        text.Add("; crash report written to ").Add(g_state.path);
    }
    text.AddChar('\n');
    WriteText(STDERR_FILENO, text);
}

void OnFatalSignal(int signal, siginfo_t *info, void *context)
{
    if (g_reporting.test_and_set()) {
        // Another thread is writing the report and ends the process when done.
        timespec grace{kOtherThreadGraceSeconds, 0};
        while (::nanosleep(&grace, &grace) != 0 && errno == EINTR) {
        }
        ::_exit(128 + signal);
    }
    WriteReport(signal, info, context);
    ::_exit(128 + signal);
}

void CopyText(char *target, std::size_t capacity, const std::string &text)
{
    const std::size_t size = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), size);
    target[size] = '\0';
}

// The program's name with every byte that does not belong in a file name
// replaced, so that no name can leave the folder.
void SetProgramName()
{
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    if (name.empty())
        name = "program";
    for (char &c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain)
            c = '_';
    }
    CopyText(g_state.program, sizeof g_state.program, name);
}

long long LocalUtcOffset()
{
    const time_t now = ::time(nullptr);
    tm local{};
    return ::localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

bool SetFolder(const std::string &folder)
{
    // Room for "/", the program name and the date part of the file name.
    const bool fits = !folder.empty() && folder.size() + 1 + kMaxProgramName + 32 < sizeof g_state.path;
    const bool usable = fits && fileutil::CreatePrivateFolders(folder);
    CopyText(g_state.folder, sizeof g_state.folder, usable ? folder : std::string());
    return usable;
}

} // namespace

bool InstallCrashDumpHandler(const std::string &dumpFolder, const std::string &buildText)
{
    SetProgramName();
    CopyText(g_state.buildText, sizeof g_state.buildText, buildText);
    g_state.utcOffsetSeconds = LocalUtcOffset();
    const bool folderReady = SetFolder(dumpFolder);

    // The first backtrace() loads the unwinder, which allocates: do it now,
    // not inside the handler.
    void *frame = nullptr;
    ::backtrace(&frame, 1);

    stack_t altStack{};
    altStack.ss_sp = g_altStack;
    altStack.ss_size = sizeof g_altStack;
    ::sigaltstack(&altStack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A fault while the report is written then ends the process by the
    // default action instead of entering the handler again.
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
    return folderReady;
}
