/*
 * Follows the /proc/self/exe link, so the working directory matters only when that link cannot be
 * read.
 */
#include "module_folder.h"

#include <filesystem>
#include <system_error>

std::string GetModuleFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}
