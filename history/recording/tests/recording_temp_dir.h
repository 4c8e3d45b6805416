// A fresh folder for one test's files, removed with everything in it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class RecordingTempDir {
public:
    // Random numbers in the name keep tests that run at the same time out of each other's folder.
    RecordingTempDir()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("hv_recording_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~RecordingTempDir()
    {
        // The error code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    RecordingTempDir(const RecordingTempDir &) = delete;
    RecordingTempDir &operator=(const RecordingTempDir &) = delete;
    const std::filesystem::path &Path() const { return m_path; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(m_path))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted to be comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::filesystem::path &path)
{
    // Binary mode keeps CRLF from being translated on Windows.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
