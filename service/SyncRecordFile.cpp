#include "SyncRecordFile.h"

#include "PrivateFiles.h"
#include "UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>

CSyncRecordFile::CSyncRecordFile(std::string path) : m_strPath(std::move(path)) {}

CSyncRecordFile::~CSyncRecordFile() = default;

void CSyncRecordFile::Close()
{
    m_fd.reset();
}

bool CSyncRecordFile::Exists() const
{
    struct stat st {};
    return !m_strPath.empty() && ::stat(m_strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CSyncRecordFile::Open()
{
    if (m_fd)
        return true;
    if (m_strPath.empty() || !fileutil::CreatePrivateFolders(fileutil::ParentFolder(m_strPath)))
        return false;
    const int fd = ::open(m_strPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    auto owned = std::make_unique<fileutil::UniqueFd>(fd);
    // A file left by an older program may be readable to others.
    ::fchmod(fd, 0600);
    m_fd = std::move(owned);
    return true;
}

bool CSyncRecordFile::AppendLine(const std::string &line)
{
    return m_fd && fileutil::WriteAll(m_fd->get(), line + "\n");
}

std::optional<std::vector<std::string>> CSyncRecordFile::ReadLines() const
{
    std::string contents;
    if (m_strPath.empty() || fileutil::ReadWholeFile(m_strPath, contents) != fileutil::ReadResult::Read)
        return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool CSyncRecordFile::Replace(const std::vector<std::string> &lines)
{
    if (m_strPath.empty())
        return false;
    if (lines.empty()) {
        return fileutil::RemoveFile(m_strPath) != fileutil::RemoveResult::Failed;
    }
    std::string contents;
    for (const std::string &line : lines)
        contents += line + "\n";
    return fileutil::ReplaceFile(m_strPath, contents);
}
