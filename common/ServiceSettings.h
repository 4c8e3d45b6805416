// The facade's settings and their built-in defaults; each default is defined
// here and nowhere else.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class CDailyLog;
class CRegistry;

// The service key the program logs in with (40 hexadecimal digits). The
// simulator accepts the same key for accounts made without one of their own.
inline constexpr std::string_view kDefaultServiceKey = "A3F19C0B7E2D4856B1C9E07F3A6D2B8C5E4F1A09";
inline constexpr size_t kServiceKeyLength = 40;

// The token the launcher passes to the main program ("[VerChk=...]"): 36
// characters in GUID form, the same in both programs.
inline constexpr std::string_view kDefaultLauncherToken = "6F1C2A9E-3B47-4D85-9E0A-7C5B1D2E8F34";
inline constexpr std::string_view kLauncherTokenValueName = "LauncherToken";

// The server type of every login.
inline constexpr int32_t kServerTypeService = 1;

// Where a different key may be set (HKEY_CURRENT_USER of the registry), for a
// test service or a changed contract.
inline constexpr std::string_view kServiceSettingsKeyPath = "SOFTWARE\\HV Halvick\\Settings";
inline constexpr std::string_view kServiceKeyValueName = "ServiceKey";

// How long an accepted login waits for the service's Login event before the
// program gives it up and gives the user the login window back. A DWORD of
// seconds (1 to 600) may replace it.
inline constexpr std::chrono::seconds kDefaultLoginEventWait{30};
inline constexpr uint32_t kMaxLoginEventWaitSeconds = 600;
inline constexpr std::string_view kLoginEventWaitValueName = "LoginEventWaitSeconds";

struct ServiceSettings {
    std::string strServiceKey{kDefaultServiceKey};
    std::string strLauncherToken{kDefaultLauncherToken};
    // Milliseconds, so that tests can make it short.
    std::chrono::milliseconds loginEventWait{kDefaultLoginEventWait};
};

bool IsWellFormedServiceKey(std::string_view key);
// Groups of 8, 4, 4, 4 and 12 hexadecimal digits joined by dashes.
bool IsWellFormedLauncherToken(std::string_view token);

// The defaults, with a well-formed key, token or wait from the registry in
// place of the built-in one. A malformed one is ignored with a WARN line (which shows its
// length only: a key never enters the log).
ServiceSettings LoadServiceSettings(const CRegistry &registry, CDailyLog &log);
