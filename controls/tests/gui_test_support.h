// Helpers of the window tests: pumping the event loop for a bounded time,
// and where the screenshots go.
#pragma once

#include <chrono>
#include <functional>
#include <string>

// Runs the event loop until pred() holds or the limit passes; returns
// pred()'s last value. Never asserts on the time taken.
bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit = std::chrono::seconds(5));
// Runs the event loop for a while (lets windows map and paint).
void PumpFor(std::chrono::milliseconds duration);

// Folder of this test's outputs (the build folder).
std::string TestOutputFolder();
