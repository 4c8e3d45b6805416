// `hvsim <command> --port P [--param value ...]`: sends one admin command to
// a running simulator and prints its answer.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace hvsim {

struct AdminCommand;

// Exit code: 0 when the simulator answered 200, 1 when it refused or could
// not be reached, 2 for a command line that cannot be sent.
int RunAdminCli(const AdminCommand &command, const std::vector<std::string> &args, std::ostream &out,
                std::ostream &err);

// The admin part of the usage text.
void PrintAdminUsage(std::ostream &out);

} // namespace hvsim
