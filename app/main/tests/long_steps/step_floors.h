// What a step's work costs at its floor, measured beside the step in the
// same run once the program's own work beside has ended (the benchmark asks
// for it): the same work done the cheapest way by the floors of
// bench/long_step_floors, built with optimisation. What is prepared here
// (the service's account, the data files of the program's layout) is not
// counted.
#pragma once

#include "floor_parts.h"
#include "floor_store.h"
#include "text_index.h"

#include <filesystem>
#include <string>

namespace long_steps {

class IStepWorld;

// A fresh data file of the program's layout (its tables brought up to date
// and its text indexes made, as a start makes them) in folder, in the
// journal mode the program keeps; its path.
std::string FreshDataFile(const std::filesystem::path &folder);

// The text index of a table as the program makes it, for a floor that sets
// it aside and fills it once after the rows.
long_step_floors::TextIndexPlan IndexPlanOf(TextIndexTable table);

// An account of the simulator besides the demo account (of the same
// service key: its company book is the demo account's), logged in by a
// client of its own, whose requests the floors make.
void LogInFloorAccount(IStepWorld &world, const std::string &user, const std::string &password,
                       const std::string &clientId);

// A whole history downloaded again: the service's answer to the request the
// refresh makes (an account of its own with the same history, so that the
// program's login stays as it is) moved and read, then, in one transaction,
// the stored rows the refresh replaces deleted and the answer's rows
// inserted into a data file of the program's layout, text indexes and all.
long_step_floors::FloorParts CallRefreshFloor(IStepWorld &world, int nCalls);
long_step_floors::FloorParts SmsRefreshFloor(IStepWorld &world, int nMessages);

} // namespace long_steps
