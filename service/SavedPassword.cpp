#include "SavedPassword.h"

#include "CalderResult.h"
#include "SeedOnFirstUse.h"
#include "UserDataFolder.h"

std::string InstallKeyPathOf(const std::string& dataHome)
{
    if (dataHome.empty())
        return {};
    return dataHome + "/" + std::string(kUserFolderName) + "/install.key";
}

int EncryptSavedPassword(const std::string& keyPath, const std::string& plain, std::string& encoded)
{
    encoded.clear();
    SeedKey key;
    const int ret = seed_module::LoadOrCreateInstallKey(keyPath, key);
    if (ret != kCalderOk)
        return ret;
    return seed_module::EncryptStr(key, plain, encoded);
}

int DecryptSavedPassword(const std::string& keyPath, const std::string& encoded, std::string& plain)
{
    plain.clear();
    SeedKey key;
    const int ret = seed_module::LoadOrCreateInstallKey(keyPath, key);
    if (ret != kCalderOk)
        return ret;
    return seed_module::DecryptStr(key, encoded, plain);
}
