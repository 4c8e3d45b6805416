#include "NoVersionServer.h"

#include "LauncherSettings.h"

#include <filesystem>
#include <fstream>
#include <system_error>

bool IsNoVersionServer(const std::string &programFolder)
{
    const std::filesystem::path path = programFolder + std::string(kNoVersionServerMarker);
    // A folder of that name would open on Linux; only a file counts.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream marker(path, std::ios::binary);
    return marker.is_open();
}
