/*
 * Puts the folder that holds the program's type cache at the head of XDG_DATA_DIRS for this
 * process. The cache is located first, its data folder is made absolute, and a function that
 * touches no environment merges it with the current value. The environment is written only in the
 * last step, so each earlier failure leaves it as it was.
 */
#include "data_file_types.h"

#include "skin_path.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr char kDataDirsVariable[] = "XDG_DATA_DIRS";

std::string_view WithoutFinalSlashes(std::string_view path)
{
    // A lone "/" is kept, so the root folder never compares equal to an empty entry.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

std::string DataDirsWithFolderFirst(const std::string &folder, const char *current)
{
    const std::string_view rest = (current != nullptr && *current != '\0') ? current : kDefaultDataDirs;
    const std::string_view own = WithoutFinalSlashes(folder);
    std::string dirs = folder;
    // Every entry between the ":"s, empty ones too.
    for (size_t begin = 0;;) {
        // On the last entry find gives npos, which min turns into the text's end: "a::b" yields
        // "a", "" and "b".
        const size_t end = std::min(rest.find(':', begin), rest.size());
        const std::string_view entry = rest.substr(begin, end - begin);
        if (WithoutFinalSlashes(entry) != own) {
            dirs.push_back(':');
            dirs.append(entry);
        }
        if (end == rest.size())
            return dirs;
        begin = end + 1;
    }
}

bool NameDataFileTypes(const std::string &programFolder)
{
    const std::string cache = ExistingResourcePath(programFolder, kFileTypesCache);
    if (cache.empty())
        return false;
    std::error_code ec;
    // The cache's folder "mime/" lies in the data folder the toolkit is given.
    const std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(cache).parent_path().parent_path(), ec).lexically_normal();
    if (ec)
        return false;
    std::string dir = folder.string();
    if (dir.find(':') != std::string::npos)
        return false;
    if (dir.back() != '/')
        dir.push_back('/');
    return ::setenv(kDataDirsVariable, DataDirsWithFolderFirst(dir, std::getenv(kDataDirsVariable)).c_str(), 1) ==
           0;
}
