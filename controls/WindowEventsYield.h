// Keeping the windows painted while long work holds the window's thread: the
// one way the program yields to the toolkit in the middle of work.
//
// Only painting goes on, with the input of the one window the work names
// (its progress window, whose Cancel it tests): no timer, idle handler, page
// call, queued event or other window's input runs meanwhile, so that no
// handler runs inside the work's transaction or its request to the control,
// and no new road opens in the middle of it. What the display sent for the
// other windows waits, in its order, for the loop, which takes it in as soon
// as the work lets go.
#pragma once

#include "work_beside.h"

#include <chrono>
#include <functional>
#include <type_traits>

class wxWindow;

// Paints again what the display asks to have painted again (a window that
// was covered, one just shown) and what the program marked to be painted.
// The display's events for takesInput's window (its clicks, keys and
// moves) are handled too, when it is given and shown.
void RepaintWindowsOnly(wxWindow *takesInput = nullptr);

// Drops the presses of buttons and keys and the wheel's turns that the
// display sent and the loop has not handled yet (given to windows that were
// disabled meanwhile); every other event stays queued in its order.
void DropHeldInput();

// Paces a long step on the window's thread: the step calls it as often as it
// likes (every row, every statement), and it repaints once kInterval has
// passed since its last repaint. Anywhere else than on the window's thread,
// or inside a repaint (a paint handler that reads the data file), its own
// or another pace's, it does nothing.
class CPaintPace {
public:
    static constexpr std::chrono::milliseconds kInterval{40};

    // takesInput answers the window whose input is taken meanwhile (the
    // progress window while it shows), or null.
    explicit CPaintPace(std::function<wxWindow *()> takesInput = {}) : m_takesInput(std::move(takesInput)) {}
    CPaintPace(const CPaintPace &) = delete;
    CPaintPace &operator=(const CPaintPace &) = delete;

    void operator()();
    // Repaints now, whenever the last repaint was.
    void Now();
    // A hook for work that knows no window (the data file, the control).
    std::function<void()> Hook()
    {
        return [this] { (*this)(); };
    }

private:
    std::function<wxWindow *()> m_takesInput;
    std::chrono::steady_clock::time_point m_last{};
};

// Runs work on a thread of its own while this thread keeps the windows
// painted through pace, and answers what work answered (or throws what it
// threw) once it has ended. For long work that touches no window and nothing
// the window's thread uses meanwhile: decoding a picture, parsing or writing
// a document.
template <class Work>
std::invoke_result_t<Work> RunWhilePainting(CPaintPace &pace, Work work)
{
    const std::function<void()> hook = pace.Hook();
    return RunBesideHook(&hook, std::move(work));
}
