// Where the registry's pieces live, and which value is the autostart entry.
#pragma once

#include <string_view>

inline constexpr std::string_view kRegistryFolderName = "HV Halvick";
inline constexpr std::string_view kRegistryFileName = "registry.ini";
inline constexpr std::string_view kAutostartFolderName = "autostart";
inline constexpr std::string_view kAutostartFileName = "HV Halvick.desktop";
// The earlier program's entry in the same folder (its shortcut in the
// Startup folder), which the program removes.
inline constexpr std::string_view kLegacyAutostartFileName = "HV 다래창.desktop";

// HKEY_CURRENT_USER only: the machine-wide Run key is never written here, as
// nothing is ever elevated.
inline constexpr std::string_view kRunKeyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kAutostartValueName = "HV Halvick";
