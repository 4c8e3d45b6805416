// Times a program's start to its first window of a given size, as the X
// server sees it: from just before exec until the server reports the window
// mapped. Waits on the server's events instead of polling it, so the
// measurement adds no work beside the program it measures.
//
//   startup_map_watch <width> <height> <program> [arguments...]
//
// Prints the milliseconds and exits 0; prints nothing and exits 1 when the
// program ends, or 60 s pass, without such a window. The program is ended
// (SIGTERM, then waited for) either way; its output goes where ours does.
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(60);

bool HasSize(Display *display, Window window, int width, int height)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.width == width &&
           attributes.height == height;
}

void End(pid_t child)
{
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <width> <height> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    // The program's top-level windows are the root's children (no window
    // manager on the bench's display).
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execv(argv[3], argv + 3);
        _exit(127);
    }
    if (child < 0)
        return 2;

    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() - start < kLimit) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && HasSize(display, event.xmap.window, width, height)) {
                const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
                std::printf("%lld\n", static_cast<long long>(elapsed.count()));
                End(child);
                return 0;
            }
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return 1;
        poll(&connection, 1, 20);
    }
    End(child);
    return 1;
}
