// runwatch: runs a command as the reaper of every process it starts, so that
// a program the command starts and leaves running (the launcher starts the
// main program and ends) ends as a child of this one, with its status.
//
//   runwatch <report file> <command> [arguments...]
//
// Each process that ends is added to the report as one line, its status as
// a shell gives it (the exit code, or 128 + the signal that ended it):
// "command <status>" for the command itself, "<pid> <status>" for the rest.
// runwatch ends once nothing it started runs, with status 0; 127 when the
// command cannot be started, 2 for a wrong command line.
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

int ShellStatus(int status)
{
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void Report(int fd, const std::string &line)
{
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::perror("runwatch: report");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: runwatch <report file> <command> [arguments...]\n");
        return 2;
    }
    const int report = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (report < 0) {
        std::perror("runwatch: report file");
        return 2;
    }
    // Orphans among the command's descendants come to this process.
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("runwatch: PR_SET_CHILD_SUBREAPER");
        return 2;
    }
    pid_t command = 0;
    if (const int error = ::posix_spawnp(&command, argv[2], nullptr, nullptr, argv + 2, environ); error != 0) {
        errno = error;
        std::perror(argv[2]);
        Report(report, "command 127");
        return 127;
    }
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR)
                continue;
            return 0; // ECHILD: nothing left
        }
        Report(report, (ended == command ? std::string("command") : std::to_string(ended)) + " " +
                           std::to_string(ShellStatus(status)));
    }
}
