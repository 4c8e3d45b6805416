/*
 * Fills the settings from the registry over built-in defaults. The key, the token and the wait are
 * read and checked independently, so one bad value costs only its own default and a line in the
 * log.
 */
#include "ServiceSettings.h"

#include "Registry.h"
#include "daily_log.h"

#include <algorithm>
#include <cctype>

bool IsWellFormedServiceKey(std::string_view key)
{
    // The unsigned char parameter matters: isxdigit is undefined for negative values, which a
    // plain char above 127 may have. Both letter cases pass.
    return key.size() == kServiceKeyLength &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool IsWellFormedLauncherToken(std::string_view token)
{
    if (token.size() != 36)
        return false;
    for (size_t i = 0; i < token.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23; with them the
        // length is 32 + 4 = 36.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? token[i] != '-' : std::isxdigit(static_cast<unsigned char>(token[i])) == 0)
            return false;
    }
    return true;
}

ServiceSettings LoadServiceSettings(const CRegistry &registry, CDailyLog &log)
{
    // Starts out holding the defaults, so a value that cannot be read changes nothing and is not
    // logged.
    ServiceSettings settings;
    std::string key;
    if (registry.GetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath, kServiceKeyValueName, key)) {
        if (IsWellFormedServiceKey(key))
            settings.strServiceKey = key;
        else
            log.WriteF("LoadServiceSettings() WARN. 서비스 키 설정이 올바르지 않아 기본값 사용. length=%zu",
                       key.size());
    }
    std::string token;
    if (registry.GetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath, kLauncherTokenValueName, token)) {
        if (IsWellFormedLauncherToken(token))
            settings.strLauncherToken = token;
        else
            log.WriteF("LoadServiceSettings() WARN. 실행 토큰 설정이 올바르지 않아 기본값 사용. length=%zu",
                       token.size());
    }
    uint32_t waitSeconds = 0;
    if (registry.GetDword(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath, kLoginEventWaitValueName,
                          waitSeconds)) {
        // Both ends count: 1 and 600 are taken, 0 and 601 are refused. The seconds convert to the
        // field's milliseconds, so 600 is stored as 600000.
        if (waitSeconds >= 1 && waitSeconds <= kMaxLoginEventWaitSeconds)
            settings.loginEventWait = std::chrono::seconds(waitSeconds);
        else
            log.WriteF("LoadServiceSettings() WARN. 로그인 이벤트 대기 시간 설정이 범위를 벗어나 기본값 사용. value=%u",
                       waitSeconds);
    }
    return settings;
}
