// A small file system mounted over a folder of a test for the object's life
// (a full disk, a read-only folder that not even the administrator writes
// in); none where the machine does not let the test mount one, and the
// test then leaves out what needs it.
#pragma once

#include <cerrno>
#include <filesystem>

#include <sys/mount.h>

class TestMount {
public:
    // flags and options as mount(2) takes them for "tmpfs" ("size=16k").
    TestMount(const std::filesystem::path &folder, unsigned long flags, const char *options) : m_folder(folder)
    {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        m_bMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options) == 0;
        m_nError = m_bMounted ? 0 : errno;
    }
    ~TestMount()
    {
        if (m_bMounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    TestMount(const TestMount &) = delete;
    TestMount &operator=(const TestMount &) = delete;

    bool Mounted() const { return m_bMounted; }
    // Why it was not mounted (an errno).
    int Error() const { return m_nError; }

private:
    std::filesystem::path m_folder;
    bool m_bMounted = false;
    int m_nError = 0;
};
