// The folder that holds the program's per-user run-time files: the lock files
// that stand in for named mutexes and the sockets that stand in for windows
// found by their title. Both must be reachable by this user only, or another
// user could take a lock name first or listen in on a title.
#pragma once

#include <optional>
#include <string>

// "<$XDG_RUNTIME_DIR>/hv-halvick" when XDG_RUNTIME_DIR names an absolute
// folder that belongs to this user and is closed to everybody else; otherwise
// "<temp>/hv-halvick-<uid>" in $TMPDIR (when absolute) or /tmp. The folder is
// made with mode 0700. nullopt when it cannot be made, or when what is there
// is not a real folder of this user (a symbolic link, another owner): a
// shared temp folder is where someone else could have put it first.
std::optional<std::string> HalvickRuntimeFolder();

// True when path is a folder (not a symbolic link) owned by uid. When
// repair is set, group and other access is taken away; otherwise such
// access makes the folder unfit.
bool IsPrivateFolderOf(const std::string &path, unsigned uid, bool repair);
