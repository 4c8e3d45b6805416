/*
 * Runs the data file check on a throwaway program folder in which each test lays out the library
 * and data files it needs. SetUp creates the folder with its subfolder, Install copies a library
 * in under kQuillsetLibraryName, and the test then compares the outcome and the result per file.
 * TearDown deletes the whole tree.
 */
#include "Quillset.h"
#include "QuillsetCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class QuillsetCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        m_program = fs::temp_directory_path() / ("quillset_check_" + std::to_string(::getpid()));
        fs::create_directories(m_program / kQuillsetFolderName);
    }
    void TearDown() override { fs::remove_all(m_program); }

    std::string ProgramFolder() const { return m_program.string() + "/"; }
    fs::path Velmora() const { return m_program / kQuillsetFolderName; }
    void Install(const char *library)
    {
        fs::copy_file(library, Velmora() / kQuillsetLibraryName, fs::copy_options::overwrite_existing);
    }

    fs::path m_program;
};

TEST_F(QuillsetCheckTest, VerifiesBothFilesWithTheLibraryBesideTheProgram)
{
    Install(HALVICK_QUILLSET_LIBRARY);
    fs::copy_file(HALVICK_PELTA_A, Velmora() / kPeltaFileA);
    fs::copy_file(HALVICK_PELTA_D, Velmora() / kPeltaFileD);
    const QuillsetCheckResult r = RunQuillsetDataFileCheck(ProgramFolder());
    EXPECT_EQ(r.outcome, QuillsetCheckResult::Outcome::Verified);
    EXPECT_EQ(r.nResultA, QUILLSET_OK);
    EXPECT_EQ(r.nResultD, QUILLSET_OK);
}

// Verified means that the check ran, not that both files passed: the missing file D shows in
// nResultD alone.
TEST_F(QuillsetCheckTest, ReportsWhatTheLibraryAnswersForMissingFiles)
{
    Install(HALVICK_QUILLSET_LIBRARY);
    fs::copy_file(HALVICK_PELTA_A, Velmora() / kPeltaFileA);
    const QuillsetCheckResult r = RunQuillsetDataFileCheck(ProgramFolder());
    EXPECT_EQ(r.outcome, QuillsetCheckResult::Outcome::Verified);
    EXPECT_EQ(r.nResultA, QUILLSET_OK);
    EXPECT_EQ(r.nResultD, QUILLSET_NO_FILE);
}

TEST_F(QuillsetCheckTest, SkipsAMissingLibraryOrExport)
{
    // This check has to come before Install, as NoLibrary needs the folder still empty.
    EXPECT_EQ(RunQuillsetDataFileCheck(ProgramFolder()).outcome, QuillsetCheckResult::Outcome::NoLibrary);
    Install(HALVICK_QUILLSET_WITHOUT_EXPORT);
    const QuillsetCheckResult r = RunQuillsetDataFileCheck(ProgramFolder());
    EXPECT_EQ(r.outcome, QuillsetCheckResult::Outcome::NoExport);
    EXPECT_EQ(r.nResultA, -1);
}

} // namespace
