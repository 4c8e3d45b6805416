// Where a benchmark's in-process simulator keeps its state: in memory-backed
// /dev/shm where there is one. The simulator stands for the service, whose
// disk is not the user's; on a shared disk its checkpoint syncs took tens of
// milliseconds more or less from one request to the next and blurred the
// program's own time. The files (with the write-ahead log's) are removed at
// the end.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

struct SimStateFile {
    explicit SimStateFile(const std::string &name)
    {
        std::error_code ec;
        const std::filesystem::path shm("/dev/shm");
        const std::filesystem::path folder =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path = (folder / (name + "_" + std::to_string(::getpid()) + ".db")).string();
        Remove();
    }
    ~SimStateFile() { Remove(); }
    SimStateFile(const SimStateFile &) = delete;
    SimStateFile &operator=(const SimStateFile &) = delete;

    std::string path;

private:
    void Remove() const
    {
        std::error_code ec;
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path + suffix, ec);
    }
};
