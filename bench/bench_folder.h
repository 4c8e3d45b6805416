// A scratch program folder for a benchmark: the delivered database files in a
// private temporary folder, removed again at the end. With withLogFolder the
// daily log has its "Log" folder and writes, as in a run with logging on.
#pragma once

#include "delivered_files.h"

#include <filesystem>
#include <string>
#include <unistd.h>

struct BenchFolder {
    explicit BenchFolder(const std::string &prefix, bool withLogFolder = false)
    {
        dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(withLogFolder ? dir / "Log" : dir);
        std::string error;
        CreateDeliveredDatabases(dir.string() + "/", true, error);
    }
    ~BenchFolder() { std::filesystem::remove_all(dir); }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

    // The folder as the data layer takes it, with its trailing "/".
    std::string Path() const { return dir.string() + "/"; }
    std::string File() const { return (dir / "Halvick.dat").string(); }

    std::filesystem::path dir;
};
