// Where the program's resource files (skin bitmaps, the font alias) lie.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Name of the environment variable that points at a resources folder (the
// build tree's, for tests and for a program started from the build folder).
inline constexpr const char kResourcesDirVariable[] = "HALVICK_RESOURCES_DIR";

// A relative resource path that stays inside its folder: not empty, not
// absolute, no "." or ".." segment, no empty segment, no backslash.
bool IsPlainResourceName(std::string_view relative);

// The first root (each ending in "/") under which `relative` exists; ""
// when none holds it or the name is not plain.
std::string ResolveResourcePath(std::string_view relative, const std::vector<std::string> &roots,
                                const std::function<bool(const std::string &)> &exists);

// The path of a resource file: under $HALVICK_RESOURCES_DIR when that is set,
// else under the program folder's "resources/", else under the build tree's
// resources folder (the program and tests run from the build folder). When
// the file is in none of them, the program-folder path, so that a message
// names where the file belongs. "" for a name that leaves its folder.
std::string ResourcePath(std::string_view relative);

// The path of a resource file that is there: under programFolder's
// "resources/" first, then where ResourcePath looks; "" when none holds it.
std::string ExistingResourcePath(const std::string &programFolder, std::string_view relative);

// The path of a skin bitmap: ResourcePath("skin/" + name).
std::string SkinPath(std::string_view name);
