/*
 * Gives each launcher run a fresh folder and clears out those left behind. MakeRunFolder creates
 * the base, calls SweepEarlierRunFolders, then lets mkdtemp make the new folder. Sweeping comes
 * first because the new folder's name matches the sweep's pattern too and would be deleted with
 * the rest.
 */
#include "RunFolder.h"

#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsRunFolderName(const std::string &name)
{
    const size_t prefix = std::strlen(kRunFolderPrefix);
    return name.size() == prefix + 6 && name.compare(0, prefix, kRunFolderPrefix) == 0;
}

bool OwnedDirectory(const std::filesystem::path &path)
{
    struct stat st {};
    // lstat: a link of that name is not a folder of ours.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

int SweepEarlierRunFolders(const std::filesystem::path &base)
{
    std::error_code ec;
    // Collected first and removed afterwards, since deleting entries while a directory_iterator
    // walks the same folder leaves it unspecified what the walk still sees.
    std::vector<std::filesystem::path> earlier;
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsRunFolderName(it->path().filename().string()) && OwnedDirectory(it->path()))
            earlier.push_back(it->path());
    }
    int removed = 0;
    for (const std::filesystem::path &folder : earlier) {
        std::error_code removeError;
        if (std::filesystem::remove_all(folder, removeError) != static_cast<std::uintmax_t>(-1) && !removeError)
            ++removed;
    }
    return removed;
}

std::filesystem::path MakeRunFolder(const std::filesystem::path &base)
{
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    SweepEarlierRunFolders(base);
    std::string pattern = (base / (std::string(kRunFolderPrefix) + "XXXXXX")).string();
    // mkdtemp writes the chosen characters over the X's in this buffer, so pattern then holds the
    // real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}
