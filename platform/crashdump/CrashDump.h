// The crash report of a program that dies of a fatal signal.
//
// On SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT the handler writes a text
// report "<program>_<YYYYMMDD>_<HHMMSS>.dmp.txt" (local time; "_2", "_3"...
// before ".dmp.txt" when a report of that second exists) with mode 0600 into
// the dump folder: the signal with its code and address, the process and
// thread, the time, the build text, the program counter and a backtrace that
// starts at the interrupted code (a call through a bad pointer starts at its
// caller, whose frames the unwinder can follow). It also says on stderr
// where the report went, or writes the report there when the file cannot be
// made. Then the process ends with exit code 128 + the signal number, so a
// crash never looks like a clean end.
//
// The handler runs on an alternate signal stack of the installing thread, so
// that thread's stack overflow is reported too; the program's other threads
// get theirs from CThreadCrashStack (ThreadCrashStack.h), and a thread
// without one that overflows its stack dies without a report. Everything
// the handler needs is prepared here: it allocates nothing and formats with
// write(2).
// The local time offset is taken at installation (a change of summer time
// later in the run shifts the name by that hour).
#pragma once

#include <cstddef>
#include <string>

// The size of the stack the handler runs on, in each thread that has one.
inline constexpr std::size_t kCrashHandlerStackSize = 256 * 1024;

// Installs the handler for the whole process, with the alternate stack on
// the calling thread (call it from the main thread at start-up, before other
// threads exist). The folder (the user's "HV Halvick" data folder) is made
// 0700 when missing. False when the folder cannot be made or its path is too
// long; the handler is installed all the same and then reports on stderr
// only. A later call replaces folder and build text.
bool InstallCrashDumpHandler(const std::string &dumpFolder, const std::string &buildText);
