// The installed program's version, as the installer writes it under the
// user's install key: nine characters, also compiled into every executable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CRegistry;

inline constexpr std::string_view kInstallKeyPath = "SOFTWARE\\Halvick\\Install";
inline constexpr std::string_view kInstallVersionValue = "Version";
inline constexpr std::size_t kClientVersionLength = 9;

// 0 and the installed version when it has exactly nine characters; -1 no
// install key, -2 no version value, -3 a value of another length (out is then
// left as it was).
int GetClientVersion_fromRegistry(const CRegistry &registry, std::string *out);
