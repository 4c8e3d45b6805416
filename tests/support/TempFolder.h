// A folder of one test's own under the system's temporary folder, removed
// with everything in it when the test ends. Path() is empty when the folder
// could not be made.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

class TempFolder {
public:
    explicit TempFolder(const std::string &prefix = "halvick-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
