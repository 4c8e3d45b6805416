// Long work on a thread of its own while the calling thread keeps calling a
// hook: the window's thread repaints through it (a whole book's request
// written, a recording's answer read, a picture decoded) as it does while a
// call waits for the service. Code that knows no window is handed the hook.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <system_error>
#include <thread>
#include <type_traits>

// How often the calling thread looks whether the work has ended; the hook
// paces itself.
inline constexpr std::chrono::milliseconds kWorkBesideLookInterval{5};

// Runs work and answers what it answered (or throws what it threw). Without
// a hook, or when no thread can be started for it, work runs on the calling
// thread. work must touch nothing the hook touches.
template <class Work>
std::invoke_result_t<Work> RunBesideHook(const std::function<void()> *hook, Work work)
{
    if (!hook || !*hook)
        return work();
    using Result = std::invoke_result_t<Work>;
    std::packaged_task<Result()> task(std::move(work));
    std::future<Result> result = task.get_future();
    struct JoinedWorker {
        std::thread thread;
        ~JoinedWorker()
        {
            if (thread.joinable())
                thread.join();
        }
    };
    {
        // Joined however the hook ends, even by throwing.
        JoinedWorker worker;
        try {
            worker.thread = std::thread([&task] { task(); });
        } catch (const std::system_error &) {
            task();
        }
        while (result.wait_for(kWorkBesideLookInterval) != std::future_status::ready)
            (*hook)();
    }
    return result.get();
}
