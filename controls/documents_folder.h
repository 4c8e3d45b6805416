// The user's documents folder: where the file windows open when the program
// knows no better folder for them (never the folder the program was started
// in, which the user did not choose).
#pragma once

#include <functional>
#include <string>

// What the user's session says, read where the XDG user folders are kept.
struct DocumentsFolderSources {
    // $XDG_DOCUMENTS_DIR of the environment (a session may export it); "" when
    // not set.
    std::string environment;
    // The text of $XDG_CONFIG_HOME/user-dirs.dirs (default
    // ~/.config/user-dirs.dirs); "" when there is none.
    std::string userDirs;
    // $HOME; "" when not set.
    std::string home;
};

// The documents folder from those sources: the environment's when it is a
// folder, else the one user-dirs.dirs names (its "$HOME/" replaced by the
// home folder) when that is a folder, else the home folder when that is one,
// else "/". Always ends with "/".
std::string DocumentsFolderFrom(const DocumentsFolderSources &sources,
                                const std::function<bool(const std::string &)> &isFolder);

// The same for this process's session.
std::string UserDocumentsFolder();
