// `hvsim <command> --port P [--param value ...]`: sends one admin command to
// a running simulator and prints its answer.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace hvsim {

struct AdminCommand;

// A long command (a seed of 100,000 rows) answers only when it ends: the
// client waits for as long as the simulator answers how far the command is,
// and says so.
struct AdminCliTiming {
    // How often the client asks how far the command is.
    std::chrono::milliseconds pollEvery{1000};
    // How long the simulator may take to answer that: longer, and it has
    // stopped working.
    std::chrono::milliseconds progressBound{15000};
    // How long the answer may keep away while no command has run yet (the
    // command waits behind another command or a store, say).
    std::chrono::milliseconds startBound{15000};
};

// Exit code: 0 when the simulator answered 200, 1 when it refused or could
// not be reached, 2 for a command line that cannot be sent.
int RunAdminCli(const AdminCommand &command, const std::vector<std::string> &args, std::ostream &out,
                std::ostream &err, const AdminCliTiming &timing = {});

// The admin part of the usage text.
void PrintAdminUsage(std::ostream &out);

} // namespace hvsim
