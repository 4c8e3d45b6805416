// Where the data server keeps the bytes of the users' files: a folder beside
// the simulator's database, one file for each stored upload's file, named at
// random. An upload writes its files there with the state lock let go (some
// 300 MB at the largest); only the rows that name them are stored under it.
// A staged file ends in ".part" until its row is committed.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace hvsim {

class UserDataFileFolder;

// A file of an upload written to the folder, not yet stored: removed when it
// goes unless Keep() made it the folder's.
class StagedUserDataFile {
public:
    StagedUserDataFile(const StagedUserDataFile &) = delete;
    StagedUserDataFile &operator=(const StagedUserDataFile &) = delete;
    ~StagedUserDataFile();

    // The name its row gives it.
    const std::string &Name() const { return m_name; }
    std::size_t Size() const { return m_size; }
    // Once its row is committed: the file takes its name. Throws
    // std::runtime_error when it cannot.
    void Keep();

private:
    friend class UserDataFileFolder;
    StagedUserDataFile(std::filesystem::path folder, std::string name, std::size_t size);

    std::filesystem::path m_folder;
    std::string m_name;
    std::size_t m_size;
    bool m_bKept = false;
};

class UserDataFileFolder {
public:
    // The folder of the database at dbPath ("<dbPath>.userdata", made when
    // missing); for a database in memory, a temporary folder of its own,
    // removed when the store goes.
    explicit UserDataFileFolder(const std::string &dbPath);
    ~UserDataFileFolder();
    UserDataFileFolder(const UserDataFileFolder &) = delete;
    UserDataFileFolder &operator=(const UserDataFileFolder &) = delete;

    // Writes bytes to a new staged file. Touches nothing of the state: runs
    // without the state lock. Throws std::runtime_error when the disk
    // refuses.
    std::unique_ptr<StagedUserDataFile> Stage(const std::string &bytes) const;
    // Opens a stored file for reading later; null when it is gone.
    std::unique_ptr<std::ifstream> Open(const std::string &name) const;
    // Removes every stored file that no row names (replaced or deleted
    // ones); with bStaged also the staged files (at the start, when no
    // upload is under way).
    void Sweep(const std::set<std::string> &named, bool bStaged) const;

private:
    std::filesystem::path m_path;
    bool m_bTemporary = false;
};

} // namespace hvsim
