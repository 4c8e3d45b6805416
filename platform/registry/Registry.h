// The program's registry: values under HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE key paths, kept for this user in
// <config home>/HV Halvick/registry.ini. The start-at-login entry (the "Run"
// value "HV Halvick") is the autostart file <config home>/autostart/HV Halvick.desktop
// instead, since that is what starts a program at login here.
//
// Every call reads or rewrites the file, so two processes of the program see
// each other's changes as they would in the registry. Key paths and value
// names compare case-insensitively. Values are untyped text; a DWORD is kept
// as its decimal digits.
#pragma once

#include "RegistryRoot.h"

#include <cstdint>
#include <string>
#include <string_view>

class CRegistryIni;

class CRegistry {
public:
    // configHome is the XDG config folder (normally DefaultConfigHome()).
    // An empty one (no home folder could be found) makes every call fail.
    explicit CRegistry(std::string configHome);

    // $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config;
    // empty when the user has no home folder.
    static std::string DefaultConfigHome();

    // False when the value is not there (out is then cleared).
    bool GetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName, std::string &out) const;
    // Creates the key as needed. False for a key path or value name that
    // cannot be stored (see RegistryNames.h), or when the file cannot be written.
    bool SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName, std::string_view value);
    // False when the value is missing or is not a number 0..4294967295.
    bool GetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName, uint32_t &out) const;
    bool SetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName, uint32_t value);
    // False when there was no such value; callers decide whether that matters.
    bool DeleteValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName);
    // True for a key that holds or held values, or has such a subkey.
    bool KeyExists(RegistryRoot root, std::string_view keyPath) const;

    const std::string &IniPath() const { return m_strIniPath; }
    const std::string &AutostartPath() const { return m_strAutostartPath; }

private:
    bool IsAutostartValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName) const;
    bool LoadIni(CRegistryIni &ini) const;

    bool m_bUsable;
    std::string m_strFolder;
    std::string m_strIniPath;
    std::string m_strAutostartPath;
};
