/*
 * Writes uploads to disk in two steps, so that a file gets its final name only once a row refers
 * to it. Stage writes the bytes under a random name with ".part" at the end; the object it returns
 * deletes that file when destroyed, unless Keep has renamed it. Sweep clears what is left over,
 * judging finished files by the set of names it is given and staged files by its flag alone.
 */
#include "UserDataFiles.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

namespace hvsim {

namespace {

constexpr const char *kStagedEnd = ".part";

// 128 random bits in hex: no two uploads meet.
std::string RandomName()
{
    // One generator for each thread, so concurrent uploads share no generator state and need no
    // lock here.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // Two numbers of 16 hex digits each and the closing NUL: 16 + 16 + 1 = 33.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    return text;
}

bool EndsWith(const std::string &text, const std::string &end)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

StagedUserDataFile::StagedUserDataFile(std::filesystem::path folder, std::string name, std::size_t size)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_size(size)
{
}

StagedUserDataFile::~StagedUserDataFile()
{
    if (!m_bKept) {
        std::error_code ignored;
        std::filesystem::remove(m_folder / (m_name + kStagedEnd), ignored);
    }
}

void StagedUserDataFile::Keep()
{
    std::error_code error;
    std::filesystem::rename(m_folder / (m_name + kStagedEnd), m_folder / m_name, error);
    if (error)
        throw std::runtime_error("userdata file " + m_name + " not kept: " + error.message());
    // Set only after the rename has worked; when it fails, the destructor still removes the staged
    // file.
    m_bKept = true;
}

UserDataFileFolder::UserDataFileFolder(const std::string &dbPath)
{
    // A database without a file of its own has no place beside it, so the random name keeps two
    // such simulators apart.
    if (dbPath.empty() || dbPath == ":memory:") {
        m_path = std::filesystem::temp_directory_path() / ("hvsim-userdata-" + RandomName());
        m_bTemporary = true;
    } else {
        m_path = dbPath + ".userdata";
    }
    std::error_code error;
    std::filesystem::create_directories(m_path, error);
    if (error)
        throw std::runtime_error("userdata folder " + m_path.string() + ": " + error.message());
}

UserDataFileFolder::~UserDataFileFolder()
{
    if (m_bTemporary) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::unique_ptr<StagedUserDataFile> UserDataFileFolder::Stage(const std::string &bytes) const
{
    const std::string name = RandomName();
    // Made before the file is written: a write that fails leaves nothing.
    std::unique_ptr<StagedUserDataFile> staged(new StagedUserDataFile(m_path, name, bytes.size()));
    std::ofstream out(m_path / (name + kStagedEnd), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may fail only when they are flushed.
    out.close();
    if (!out)
        throw std::runtime_error("userdata file not written to " + m_path.string());
    return staged;
}

std::unique_ptr<std::ifstream> UserDataFileFolder::Open(const std::string &name) const
{
    auto in = std::make_unique<std::ifstream>(m_path / name, std::ios::binary);
    if (!*in)
        return nullptr;
    return in;
}

void UserDataFileFolder::Sweep(const std::set<std::string> &named, bool bStaged) const
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(m_path, error)) {
        const std::string name = entry.path().filename().string();
        const bool bStagedFile = EndsWith(name, kStagedEnd);
        // A staged file goes only when bStaged is set, whatever the names say; another file goes
        // when its name is not in the set.
        if (bStagedFile ? bStaged : named.count(name) == 0) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

} // namespace hvsim
