/*
 * Picks the folder in which file windows open, trying the environment, then the user-dirs.dirs
 * text, then the home folder, then "/". UserDocumentsFolder gathers the sources from the process
 * and the disk, and DocumentsFolderFrom decides from those strings and a folder test passed in, so
 * the choice itself reads neither. A source that is missing, relative or not a folder just hands
 * over to the next.
 */
#include "documents_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr char kKey[] = "XDG_DOCUMENTS_DIR";
// A bound on what is read of user-dirs.dirs: it holds a handful of lines.
constexpr std::streamsize kUserDirsLimit = 64 * 1024;

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string Trim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The folder that a line XDG_DOCUMENTS_DIR="..." names: an absolute path or
// one under "$HOME/"; "" when the file names none.
std::string FromUserDirs(const std::string &text, const std::string &home)
{
    std::istringstream lines(text);
    std::string line;
    std::string value;
    // The loop does not stop at the first match: a later well-formed line replaces an earlier one,
    // and an empty "" value does so too.
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.rfind(kKey, 0) != 0)
            continue;
        const std::string rest = Trim(line.substr(sizeof kKey - 1));
        // Three characters are the least that hold "=" and two separate quotes; with two, one
        // quote would count as both opening and closing. For ="/a" the length is 5, so the two
        // characters from index 2 are taken.
        if (rest.size() < 3 || rest[0] != '=' || rest[1] != '"' || rest.back() != '"')
            continue;
        value = rest.substr(2, rest.size() - 3);
    }
    if (value.rfind("$HOME", 0) == 0) {
        if (home.empty())
            return {};
        // 5 is the length of "$HOME": with home "/home/u", "$HOME/Docs" becomes "/home/u/Docs".
        return home + value.substr(5);
    }
    return !value.empty() && value[0] == '/' ? value : std::string();
}

} // namespace

std::string DocumentsFolderFrom(const DocumentsFolderSources &sources,
                                const std::function<bool(const std::string &)> &isFolder)
{
    const auto usable = [&](const std::string &folder) { return !folder.empty() && folder[0] == '/' && isFolder(folder); };
    if (usable(sources.environment))
        return WithSlash(sources.environment);
    const std::string listed = FromUserDirs(sources.userDirs, sources.home);
    if (usable(listed))
        return WithSlash(listed);
    if (usable(sources.home))
        return WithSlash(sources.home);
    return "/";
}

std::string UserDocumentsFolder()
{
    DocumentsFolderSources sources;
    if (const char *value = std::getenv(kKey))
        sources.environment = value;
    if (const char *value = std::getenv("HOME"))
        sources.home = value;
    std::string config;
    if (const char *value = std::getenv("XDG_CONFIG_HOME"); value != nullptr && value[0] == '/')
        config = value;
    else if (!sources.home.empty())
        config = sources.home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        if (in) {
            std::string text(static_cast<size_t>(kUserDirsLimit), '\0');
            in.read(text.data(), kUserDirsLimit);
            // The buffer starts at the full limit, so it is cut to what was really read; otherwise
            // zero bytes would trail the text.
            text.resize(static_cast<size_t>(in.gcount()));
            sources.userDirs = std::move(text);
        }
    }
    return DocumentsFolderFrom(sources, [](const std::string &folder) {
        // With an error code, is_directory answers false for an unreadable path instead of
        // throwing.
        std::error_code ec;
        return std::filesystem::is_directory(folder, ec);
    });
}
