/*
 * Turns a relative resource name into a file path by trying root folders in order. Names go
 * through IsPlainResourceName first, and a refused one gives an empty string. ResourcePath builds
 * the list of roots and leaves the choice to ResolveResourcePath, which takes the first root where
 * the file exists. ExistingResourcePath puts a caller's folder ahead of that search, and SkinPath
 * adds the skin folder.
 */
#include "skin_path.h"

#include "module_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string AsFolder(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

} // namespace

bool IsPlainResourceName(std::string_view relative)
{
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
        relative.find('\0') != std::string_view::npos)
        return false;
    size_t pos = 0;
    // The <= lets a trailing slash be seen: for "a/" pos reaches 2, the size, and the empty last
    // segment is refused. For "a/b" pos ends at 4 and the loop stops.
    while (pos <= relative.size()) {
        size_t slash = relative.find('/', pos);
        if (slash == std::string_view::npos)
            slash = relative.size();
        const std::string_view segment = relative.substr(pos, slash - pos);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        pos = slash + 1;
    }
    return true;
}

std::string ResolveResourcePath(std::string_view relative, const std::vector<std::string> &roots,
                                const std::function<bool(const std::string &)> &exists)
{
    if (!IsPlainResourceName(relative))
        return {};
    for (const std::string &root : roots) {
        const std::string candidate = root + std::string(relative);
        if (exists(candidate))
            return candidate;
    }
    return {};
}

std::string ResourcePath(std::string_view relative)
{
    if (!IsPlainResourceName(relative))
        return {};
    const std::string programRoot = GetModuleFolder() + "resources/";
    std::vector<std::string> roots;
    if (const char *dir = std::getenv(kResourcesDirVariable); dir != nullptr && *dir != '\0')
        roots.push_back(AsFolder(dir));
    roots.push_back(programRoot);
#ifdef HALVICK_BUILD_RESOURCES_DIR
    roots.push_back(AsFolder(HALVICK_BUILD_RESOURCES_DIR));
#endif
    std::string found = ResolveResourcePath(relative, roots, [](const std::string &path) {
        // With an error_code a failed lookup counts as "not a file" instead of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    });
    return found.empty() ? programRoot + std::string(relative) : found;
}

std::string ExistingResourcePath(const std::string &programFolder, std::string_view relative)
{
    if (!IsPlainResourceName(relative))
        return {};
    const auto isFile = [](const std::string &path) {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    };
    const std::string own = AsFolder(programFolder) + "resources/" + std::string(relative);
    // An empty programFolder would make own relative to the working directory, so it is passed
    // over.
    if (!programFolder.empty() && isFile(own))
        return own;
    const std::string found = ResourcePath(relative);
    // ResourcePath also returns a path for an absent file, hence the second check.
    return isFile(found) ? found : std::string();
}

std::string SkinPath(std::string_view name)
{
    if (!IsPlainResourceName(name))
        return {};
    return ResourcePath("skin/" + std::string(name));
}
