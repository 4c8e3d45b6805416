// The event loop of the window tests, run until a condition holds.
#pragma once

#include <chrono>
#include <functional>

// Runs the event loop until pred() holds or the limit passes; returns
// pred()'s last value. Never asserts on the time taken.
// The bound is generous: it only matters when the condition never comes, and
// a machine busy with other work may take seconds to map or paint a window.
bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit = std::chrono::seconds(20));

// Makes the display server take every request the toolkit has queued (a
// raise, a map) before what the test sends next: the simulated pointer and
// keys go through a connection of their own, which the server may otherwise
// serve first, so that a click meant for a box just raised lands on the
// window that was still over it.
void SyncWithDisplay();
