// Starting another program of the program folder without a shell: the path
// and each argument reach the new process exactly as given, so no text of a
// command line (tokens from the version reply, the launcher's own command
// line) can ever be read as shell syntax.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// Starts path with args (argv[1..]; argv[0] is path) in a session of its own,
// so that it outlives the launcher and its terminal's signals, with the
// default signal mask and dispositions. The launcher does not wait for it.
// nullopt when the program could not be started (missing, not executable).
std::optional<pid_t> SpawnDetached(const std::string &path, const std::vector<std::string> &args);
