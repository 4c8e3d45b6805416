#include "CDecryptedBackupFolder.h"

#include "UniqueFd.h"

#include <filesystem>
#include <system_error>

#include <stdlib.h>
#include <sys/stat.h>

CDecryptedBackupFolder::CDecryptedBackupFolder(const std::string &baseFolder)
{
    std::string pattern = baseFolder;
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    pattern += "udbf-XXXXXX";
    // mkdtemp makes the folder 0700 and fails rather than reuse a name.
    if (::mkdtemp(pattern.data()) != nullptr)
        m_strFolder = pattern;
}

CDecryptedBackupFolder::~CDecryptedBackupFolder()
{
    if (m_strFolder.empty() || m_bKeep)
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_strFolder, ec);
}

std::string CDecryptedBackupFolder::NewFile(const std::string &strExtension)
{
    if (m_strFolder.empty())
        return "";
    std::string path = m_strFolder + "/XXXXXXXX" + strExtension;
    // mkstemps makes the file 0600 with O_EXCL.
    fileutil::UniqueFd fd(::mkstemps(path.data(), static_cast<int>(strExtension.size())));
    return fd.get() >= 0 ? path : "";
}
