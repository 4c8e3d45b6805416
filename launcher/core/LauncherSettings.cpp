/*
 * Reads a key from the current user's registry settings and falls back to the built-in one when
 * the value is missing or malformed.
 */
#include "LauncherSettings.h"

#include "Registry.h"
#include "ServiceSettings.h"
#include "daily_log.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsWellFormedKeyHex(std::string_view hex)
{
    // The length test also rejects an empty string, for which all_of alone would return true.
    return hex.size() == 64 &&
           std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

} // namespace

std::string LoadPatchPublicKeyHex(const CRegistry &registry, CDailyLog &log)
{
    std::string key;
    if (registry.GetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath, kPatchPublicKeyValueName, key)) {
        if (IsWellFormedKeyHex(key))
            return key;
        log.WriteF("LoadPatchPublicKeyHex() WARN. 패치 서명 공개키 설정이 올바르지 않아 기본값 사용. length=%zu",
                   key.size());
    }
    return std::string(kDefaultPatchPublicKeyHex);
}
