// The fuzz targets' scratch folder. LLVMFuzzerTestOneInput gets no context,
// so the folder and its log live as long as the process: each target reaches
// them through Scratch().
#pragma once

#include "daily_log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzz {

// A private folder (0700) for the files a reader takes by path, removed
// when the process ends normally; an enabled daily log that writes into it,
// so that what the readers log of hostile text is formatted too.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/halvick-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern;
        m_log.SetEnabled(true);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &Folder() const { return m_folder; }
    std::string PathOf(std::string_view name) const { return (m_folder / name).string(); }

    // Writes the input into a file of the folder; its path.
    std::string WriteFile(std::string_view name, const uint8_t *data, size_t size) const
    {
        return WriteFile(name, std::string_view(reinterpret_cast<const char *>(data), size));
    }
    std::string WriteFile(std::string_view name, std::string_view bytes) const
    {
        const std::string path = PathOf(name);
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (!file)
            std::abort();
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            std::abort();
        std::fclose(file);
        return path;
    }

    // The log, emptied first: one input's lines at most stay on the disk.
    CDailyLog &Log()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder / "Log", ec);
        return m_log;
    }

private:
    std::filesystem::path m_folder;
    CDailyLog m_log{m_folder.string() + "/", "FuzzLog"};
};

inline ScratchFolder &Scratch()
{
    static ScratchFolder folder;
    return folder;
}

} // namespace fuzz
