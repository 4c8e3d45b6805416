// Where the file windows open when nothing better is known: the session's
// documents folder by its sources in order, never a folder that is not
// there, and the folder of the running process's session read from its
// files.
#include "documents_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Tries the environment, then the user-dirs.dirs text, then the home, then "/"; a source whose
// folder is missing passes on to the next.
TEST(DocumentsFolder, SourcesInOrderAndOnlyFoldersThatExist)
{
    // Kept without a closing slash and matched exactly, so folders must be asked for without the
    // slash that the results end in.
    const std::set<std::string> folders = {"/home/u", "/home/u/문서", "/home/u/Documents", "/data/docs"};
    const auto isFolder = [&](const std::string &f) { return folders.count(f) > 0; };
    const std::string listsDocs = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                  "XDG_DOCUMENTS_DIR=\"$HOME/문서\"\n";
    struct Case {
        const char *what;
        DocumentsFolderSources sources;
        std::string expected;
    };
    // The broken line lacks its quotes. /home/u/Documents does exist in the set, so accepting that
    // line would show up as a different result from the home.
    const Case cases[] = {
        {"the environment first", {"/data/docs", listsDocs, "/home/u"}, "/data/docs/"},
        {"the environment's folder missing", {"/data/gone", listsDocs, "/home/u"}, "/home/u/문서/"},
        {"a relative environment value", {"docs", listsDocs, "/home/u"}, "/home/u/문서/"},
        {"user-dirs.dirs under $HOME", {"", listsDocs, "/home/u"}, "/home/u/문서/"},
        {"user-dirs.dirs absolute", {"", "XDG_DOCUMENTS_DIR=\"/data/docs\"", "/home/u"}, "/data/docs/"},
        {"user-dirs.dirs names a missing folder", {"", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"", "/home/u"}, "/home/u/"},
        {"user-dirs.dirs without the key", {"", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"", "/home/u"}, "/home/u/"},
        {"a broken line", {"", "XDG_DOCUMENTS_DIR=$HOME/Documents", "/home/u"}, "/home/u/"},
        {"nothing but the home", {"", "", "/home/u"}, "/home/u/"},
        {"$HOME without a home", {"", listsDocs, ""}, "/"},
        {"no home at all", {"", "", ""}, "/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DocumentsFolderFrom(c.sources, isFolder), c.expected) << c.what;
}

// Points the session's variables at a temporary tree and puts the old values back afterwards, so
// the real home is neither read nor changed.
class SessionFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        m_root = fs::temp_directory_path() / ("hv_documents_" + std::to_string(::getpid()));
        fs::create_directories(m_root / "home" / "서류");
        fs::create_directories(m_root / "config");
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
            const char *value = std::getenv(name);
            // nullopt marks a variable that was not set, which TearDown must unset again instead
            // of leaving it empty.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", (m_root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        ::unsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // Takes the files the test wrote along with the folders.
        fs::remove_all(m_root);
    }
    fs::path m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Adds one source at a time, weakest first, so each step must override the answer before it.
TEST_F(SessionFolders, TheSessionsOwnFilesAreRead)
{
    EXPECT_EQ(UserDocumentsFolder(), (m_root / "home").string() + "/");
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // next call reads it.
    std::ofstream(m_root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/서류\"\n";
    EXPECT_EQ(UserDocumentsFolder(), (m_root / "home" / "서류").string() + "/");
    ::setenv("XDG_DOCUMENTS_DIR", m_root.c_str(), 1);
    EXPECT_EQ(UserDocumentsFolder(), m_root.string() + "/");
}

} // namespace
