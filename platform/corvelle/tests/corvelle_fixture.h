// A program folder with libCorvelle.so and a user data folder holding the
// earlier program's fixture, for the tests of the library and its callers.
#pragma once

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

// Points XDG_DATA_HOME at its own data folder for the whole process while it lives, so fixtures
// whose lifetimes overlap would have to end in reverse order.
class CorvelleFixture {
public:
    CorvelleFixture() : m_dataFolder("corvelle-data"), m_programFolder("corvelle-prog")
    {
        namespace fs = std::filesystem;
        // The tests work on a copy, so they may add or delete files without touching the fixture
        // they all start from.
        fs::copy(HALVICK_CORVELLE_FIXTURE, m_dataFolder.Path(), fs::copy_options::recursive);
        m_library = (m_programFolder.Path() / "libCorvelle.so").string();
        fs::copy_file(HALVICK_CORVELLE_LIBRARY, m_library);
        ::chmod(m_library.c_str(), 0755);
        const char *old = ::getenv("XDG_DATA_HOME");
        // Kept apart from the text because a variable set to an empty string must be restored as
        // such, not unset.
        m_hadOld = old != nullptr;
        if (m_hadOld)
            m_old = old;
        ::setenv("XDG_DATA_HOME", m_dataFolder.Path().c_str(), 1);
    }
    ~CorvelleFixture()
    {
        if (m_hadOld)
            ::setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    const std::string &Library() const { return m_library; }
    // Ends in a slash so that a file name can be appended directly.
    std::string ProgramFolder() const { return m_programFolder.Path().string() + "/"; }
    std::filesystem::path Source() const { return m_dataFolder.Path() / std::filesystem::u8path("HV 누리벨"); }
    void NeverAnswer() const { std::ofstream(Source() / "NEVER_ANSWER") << "1"; }
    void RemoveEarlierData() const { std::filesystem::remove_all(Source()); }

private:
    TempFolder m_dataFolder;
    TempFolder m_programFolder;
    std::string m_library;
    bool m_hadOld = false;
    std::string m_old;
};
