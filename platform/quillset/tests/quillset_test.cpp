/*
 * Calls DBVerify on a temporary folder holding two real data files, a text file and a directory,
 * and compares the result codes. The fixture builds the folder before each test and removes it
 * afterwards.
 */
#include "Quillset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class QuillsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        m_folder = fs::temp_directory_path() / ("quillset_test_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        fs::copy_file(HALVICK_PELTA_A, m_folder / kPeltaFileA, fs::copy_options::overwrite_existing);
        fs::copy_file(HALVICK_PELTA_D, m_folder / kPeltaFileD, fs::copy_options::overwrite_existing);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the test runs.
        std::ofstream(m_folder / "text.dat") << "not a database, only some text that is long enough to have a header";
        // A directory passes stat but is not a regular file, hence QUILLSET_NO_FILE.
        fs::create_directories(m_folder / "folder.dat");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(QuillsetTest, VerifiesEachFileByWhatItHolds)
{
    struct Case {
        const char *fileName;
        int expected;
    };
    // ".." holds no slash, so it needs its own check in DBVerify.
    const Case cases[] = {
        {kPeltaFileA, QUILLSET_OK},
        {kPeltaFileD, QUILLSET_OK},
        {"missing.dat", QUILLSET_NO_FILE},
        {"folder.dat", QUILLSET_NO_FILE},
        {"text.dat", QUILLSET_NOT_A_DATABASE},
        {"", QUILLSET_BAD_ARGUMENT},
        {"../Pelta_A.dat", QUILLSET_BAD_ARGUMENT},
        {"..", QUILLSET_BAD_ARGUMENT},
    };
    const std::string folder = m_folder.string();
    for (const Case &c : cases)
        EXPECT_EQ(DBVerify(folder.c_str(), c.fileName), c.expected) << c.fileName;
    EXPECT_EQ(DBVerify(nullptr, kPeltaFileA), QUILLSET_BAD_ARGUMENT);
    EXPECT_EQ(DBVerify(folder.c_str(), nullptr), QUILLSET_BAD_ARGUMENT);
}

} // namespace
