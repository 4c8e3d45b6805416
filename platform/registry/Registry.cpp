/*
 * Keeps registry values in files under one configuration folder: an INI file for ordinary values
 * and a desktop entry for the single autostart value. Each call validates the key path and name,
 * then picks the file through IsAutostartValue. Nothing is cached, so every read loads the file
 * again and sees what other processes wrote. INI changes run as lock, load, change, replace.
 */
#include "Registry.h"

#include "AutostartEntry.h"
#include "FileLock.h"
#include "PrivateFiles.h"
#include "RegistryIni.h"
#include "RegistryNames.h"
#include "RegistryPaths.h"

#include <charconv>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

// Another of the program's processes may read or change the files at any
// moment: they are only ever replaced whole, and writers take turns under the
// folder lock.
using fileutil::FolderLock;
using fileutil::ReadResult;
using fileutil::RemoveResult;

namespace {
// Only the key path comes back normalized; the value name is checked and used as given.
bool ParseKeyAndName(std::string_view keyPath, std::string_view valueName, std::string &normalized)
{
    return NormalizeKeyPath(keyPath, normalized) && IsValidValueName(valueName);
}
} // namespace

// An empty configHome would put the paths directly under "/", so m_bUsable makes the public
// operations fail instead. m_strIniPath is built from m_strFolder, which must therefore be
// declared before it in the class.
CRegistry::CRegistry(std::string configHome)
    : m_bUsable(!configHome.empty()), m_strFolder(configHome + "/" + std::string(kRegistryFolderName)),
      m_strIniPath(m_strFolder + "/" + std::string(kRegistryFileName)),
      m_strAutostartPath(configHome + "/" + std::string(kAutostartFolderName) + "/" + std::string(kAutostartFileName))
{
}

// Tries XDG_CONFIG_HOME, then HOME, then the passwd entry. An empty result makes a CRegistry built
// from it unusable.
std::string CRegistry::DefaultConfigHome()
{
    // The XDG base-directory rules ignore a relative XDG_CONFIG_HOME.
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    // getpwuid_r keeps this free of the library's shared passwd buffer.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd *found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and then found stays null. pw_dir
    // points into buffer, so it is copied before returning.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return std::string(found->pw_dir) + "/.config";
    return {};
}

bool CRegistry::IsAutostartValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName) const
{
    return root == RegistryRoot::HKEY_CURRENT_USER && EqualsNoCase(keyPath, kRunKeyPath) &&
           EqualsNoCase(valueName, kAutostartValueName);
}

bool CRegistry::LoadIni(CRegistryIni &ini) const
{
    std::string text;
    const ReadResult read = fileutil::ReadWholeFile(m_strIniPath, text);
    // Only Failed stops here; after any other result the text is parsed as it stands.
    if (read == ReadResult::Failed)
        return false;
    ini = CRegistryIni::Parse(text);
    return true;
}

bool CRegistry::GetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                          std::string &out) const
{
    out.clear();
    std::string path;
    if (!m_bUsable || !ParseKeyAndName(keyPath, valueName, path))
        return false;
    // The autostart value is looked up in its desktop file alone, with no fallback to the INI
    // file.
    if (IsAutostartValue(root, path, valueName)) {
        std::string text;
        if (fileutil::ReadWholeFile(m_strAutostartPath, text) != ReadResult::Read)
            return false;
        const auto value = ParseAutostartRunValue(text);
        if (!value)
            return false;
        out = *value;
        return true;
    }
    CRegistryIni ini;
    if (!LoadIni(ini))
        return false;
    // Find returns a pointer, so the text is copied out while ini is still alive.
    const std::string *value = ini.Find(root, path, valueName);
    if (!value)
        return false;
    out = *value;
    return true;
}

bool CRegistry::SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                          std::string_view value)
{
    std::string path;
    if (!m_bUsable || !ParseKeyAndName(keyPath, valueName, path))
        return false;
    if (IsAutostartValue(root, path, valueName)) {
        const auto file = FormatAutostartEntry(value);
        // No lock is needed: the file holds one value and is replaced whole, with nothing read
        // first. A value that cannot be formatted leaves the old file in place.
        return file && fileutil::ReplaceFile(m_strAutostartPath, *file);
    }
    // The folder must exist before it can be locked.
    if (!fileutil::CreatePrivateFolders(m_strFolder))
        return false;
    // Held until return. If two writers loaded the same old file, the later replace would drop the
    // other's value.
    const FolderLock lock(m_strFolder);
    CRegistryIni ini;
    // A file that exists but cannot be read must not be replaced by one that
    // holds only this value.
    if (!lock.Held() || !LoadIni(ini))
        return false;
    ini.Set(root, path, valueName, value);
    return fileutil::ReplaceFile(m_strIniPath, ini.Format());
}

bool CRegistry::GetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName, uint32_t &out) const
{
    out = 0;
    std::string text;
    if (!GetString(root, keyPath, valueName, text) || text.empty())
        return false;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a decimal number that fits: 12x stops early, -1 is not accepted for
    // an unsigned type, and 4294967296 is out of range. In each case out stays 0.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

bool CRegistry::SetDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName, uint32_t value)
{
    // Stored as decimal text, the form GetDword parses, so GetString can read it too.
    return SetString(root, keyPath, valueName, std::to_string(value));
}

bool CRegistry::DeleteValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName)
{
    std::string path;
    if (!m_bUsable || !ParseKeyAndName(keyPath, valueName, path))
        return false;
    if (IsAutostartValue(root, path, valueName))
        return fileutil::RemoveFile(m_strAutostartPath) == RemoveResult::Removed;
    // A missing folder fails the lock: then there was nothing to delete either.
    const FolderLock lock(m_strFolder);
    CRegistryIni ini;
    // Erasing a value that is not there returns false and leaves the file unwritten.
    if (!lock.Held() || !LoadIni(ini) || !ini.Erase(root, path, valueName))
        return false;
    return fileutil::ReplaceFile(m_strIniPath, ini.Format());
}

bool CRegistry::KeyExists(RegistryRoot root, std::string_view keyPath) const
{
    std::string path;
    if (!m_bUsable || !NormalizeKeyPath(keyPath, path))
        return false;
    CRegistryIni ini;
    // An INI file that cannot be read does not settle the answer; the autostart file is still
    // tried.
    if (LoadIni(ini) && ini.HasKey(root, path))
        return true;
    // The autostart file stands for a value under the Run key.
    std::string ignored;
    // The desktop file counts only if its Run value can be read back.
    return root == RegistryRoot::HKEY_CURRENT_USER && IsKeyOrSubkeyOf(kRunKeyPath, path) &&
           GetString(root, kRunKeyPath, kAutostartValueName, ignored);
}
