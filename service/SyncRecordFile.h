// The work file of the recording records the service reports
// ("SyncRecordData.txt" in the user's data folder): one record a line, as
// CRecordLogTbData::SaveAsCsv writes it. Private to the user (0600, folders
// 0700). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fileutil {
class UniqueFd;
}

class CSyncRecordFile {
public:
    // An empty path (no data folder) makes every operation fail quietly.
    explicit CSyncRecordFile(std::string path);
    ~CSyncRecordFile();
    CSyncRecordFile(const CSyncRecordFile &) = delete;
    CSyncRecordFile &operator=(const CSyncRecordFile &) = delete;

    const std::string &Path() const { return m_strPath; }
    bool IsOpen() const { return m_fd != nullptr; }
    bool Exists() const;

    // Opens for appending, creating the file (and its folders) when missing;
    // lines kept by the last apply stay ahead of the new ones.
    bool Open();
    // One line; its line end is added. False when it could not be written.
    bool AppendLine(const std::string &line);
    void Close();

    // The lines without their line ends; nullopt when the file is missing or
    // cannot be read.
    std::optional<std::vector<std::string>> ReadLines() const;
    // The file then holds exactly these lines (replaced whole); none deletes it.
    bool Replace(const std::vector<std::string> &lines);

private:
    std::string m_strPath;
    std::unique_ptr<fileutil::UniqueFd> m_fd;
};
