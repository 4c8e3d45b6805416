// The long steps a user takes, at the largest sizes the program allows, as
// the window test and the benchmark run them: each prepared on the service
// and in the program, started through the road the user takes, and watched
// until it has ended. The main window runs in the test's process against the
// simulator run as a child process, so that the process's memory is the
// program's own.
#pragma once

#include "floor_parts.h"

#include <json/json.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class CHalvickDlg;

namespace long_steps {

// What a step reaches of the running program and the service.
class IStepWorld {
public:
    virtual ~IStepWorld() = default;
    virtual CHalvickDlg &Main() = 0;
    // An admin command of the simulator for the demo account ("user" is
    // set); its answer, after checking that it was answered with 200.
    virtual Json::Value Admin(const std::string &command, Json::Value body) = 0;
    // A folder of the step's own files.
    virtual std::filesystem::path Folder() = 0;
    // Runs the program's event loop until done() holds or the bound passes.
    virtual bool PumpUntil(const std::function<bool()> &done, std::chrono::seconds bound) = 0;
    // A step that runs deep in a road of modal windows (a wizard's later
    // page, reached through a file window and the pages before it) ends
    // only when the road has closed them again, and the road's own waits
    // paint the windows whatever the step does: its road marks where the
    // step itself begins and ends, and only that span is watched (its
    // repaints, and the memory it grows by from its beginning). The last
    // mark of each kind counts; unmarked, a step spans from start's return
    // to ended(), and one marked as begun only ends at ended().
    virtual void MarkBegun() = 0;
    virtual void MarkEnded() = 0;
};

struct LongStep {
    // Also the test's name: letters and digits only.
    std::string name;
    // The data the step carries (what it sends or receives, reads or
    // writes), for the bound of the program's memory.
    std::size_t nBytesCarried = 0;
    // What the step's windows hold on top of twice its data and the slack
    // every step has, for a reason its row gives (a picture decoded a piece
    // at a time, the result objects of a service's answer); most have none.
    std::size_t nMemoryAllowance = 0;
    // Seeds the service and writes the files the step needs, once the main
    // window is logged in.
    std::function<void(IStepWorld &)> prepare;
    // Starts the step as the user does; it returns once the step has begun
    // (a click queued) or, for a step that runs inside the click, once it
    // has ended.
    std::function<void(IStepWorld &)> start;
    // Whether the step has ended, its result shown.
    std::function<bool(IStepWorld &)> ended;
    // For a step that runs inside start (a menu's command whose handler
    // does the work and shows its result in a box): when its work began and
    // when its result showed, once ended holds; the windows must be painted
    // between the two. Unset, the step runs from start until ended holds.
    std::function<std::optional<std::chrono::steady_clock::time_point>(IStepWorld &)> workBegun;
    std::function<std::optional<std::chrono::steady_clock::time_point>(IStepWorld &)> resultShown;
    // The step shows the user that it works (its progress window, or else
    // the busy pointer) from its start to its end, wherever it does not wait
    // for the user's answer.
    bool bShowsWork = false;
    // What the same work costs at its floor, part by part, measured in the
    // same run once the program's own work beside has ended: the same work
    // done the cheapest way (the floors of bench/long_step_floors, built
    // with optimisation), the same rows into the program's layout, text
    // indexes and all. Only the benchmark measures it; unset for steps that
    // have none.
    std::function<long_step_floors::FloorParts(IStepWorld &)> floor;
};

// A step that cannot go on throws this (the test fails with it, the
// benchmark skips the step).
inline void Require(bool bHolds, const std::string &what)
{
    if (!bHolds)
        throw std::runtime_error(what);
}

// The steps of each part of the program.
std::vector<LongStep> AddressbookSteps();
std::vector<LongStep> RecordSteps();
std::vector<LongStep> PictureSteps();
std::vector<LongStep> ImportSteps();
std::vector<LongStep> UserDataSteps();
std::vector<LongStep> HistorySteps();

std::vector<LongStep> AllSteps();

} // namespace long_steps
