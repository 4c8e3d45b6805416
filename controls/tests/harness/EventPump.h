// The event loop of the window tests, run until a condition holds.
#pragma once

#include <chrono>
#include <functional>

// Runs the event loop until pred() holds or the limit passes; returns
// pred()'s last value. Never asserts on the time taken.
// The bound is generous: it only matters when the condition never comes, and
// a machine busy with other work may take seconds to map or paint a window.
bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit = std::chrono::seconds(20));
