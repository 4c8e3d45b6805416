// Helpers of the login windows' tests: pumping the event loop for a bounded
// time, and screenshots of a window for a person to look at.
#pragma once

#include <chrono>
#include <functional>
#include <string>

class wxWindow;

// Runs the event loop until pred() holds or the limit passes; returns
// pred()'s last value. Never asserts on the time taken.
// The bound is generous: it only matters when the condition never comes, and
// a machine busy with other work may take seconds to map or paint a window.
bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit = std::chrono::seconds(20));
void PumpFor(std::chrono::milliseconds duration);

// Saves what the screen shows of the window as <build folder>/screenshots/
// <name>.png (ImageMagick's import on the test's display). False when it
// could not.
bool SaveScreenshot(const wxWindow &window, const std::string &name);
