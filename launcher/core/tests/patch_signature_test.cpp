// The patch's detached signature under the built-in key, signed as the
// simulator signs its test patch.
#include "LauncherSettings.h"
#include "PatchSignature.h"
#include "VersionServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Each test gets a test patch on disk, written before it and removed after it. The same bytes stay
// in m_content, so a signature made from the member fits what VerifyPatchSignature reads from the
// file. One test ties the built-in key to the simulator's, and the other asks for verdicts on
// changed signatures, keys and contents.
class PatchSignatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from sharing one file.
        m_file = std::filesystem::temp_directory_path() / ("sigtest_" + std::to_string(::getpid()));
        std::ofstream(m_file, std::ios::binary) << m_content;
    }
    void TearDown() override { std::filesystem::remove(m_file); }
    std::string m_content = hvsim::MakeTestPatch(5000);
    std::filesystem::path m_file;
};

TEST_F(PatchSignatureTest, BuiltInKeyIsTheSimulatorsTestKey)
{
    // Verdicts signs with the simulator's key and verifies with the built-in one, so its Verified
    // rows depend on this equality.
    EXPECT_EQ(hvsim::TestPublicKeyHex(), kDefaultPatchPublicKeyHex);
}

TEST_F(PatchSignatureTest, Verdicts)
{
    const std::string good = hvsim::SignWithTestKey(m_content);
    std::string flipped = good;
    // The swapped digit always differs and is still hex, so the signature stays well formed and
    // fails as Mismatch, not as BadSignatureFile.
    flipped[10] = flipped[10] == '0' ? '1' : '0';
    struct Case {
        std::string signature;
        std::string key;
        PatchSignatureResult expected;
    };
    const std::string key(kDefaultPatchPublicKeyHex);
    const Case cases[] = {
        {good, key, PatchSignatureResult::Verified},
        {good + "\n", key, PatchSignatureResult::Verified},
        {flipped, key, PatchSignatureResult::Mismatch},
        {hvsim::SignWithTestKey(m_content + "x"), key, PatchSignatureResult::Mismatch},
        {good.substr(2), key, PatchSignatureResult::BadSignatureFile},
        {"<html>404</html>", key, PatchSignatureResult::BadSignatureFile},
        {good, key.substr(1), PatchSignatureResult::BadKey},
        {good, std::string(64, '0'), PatchSignatureResult::Mismatch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.signature);
        const PatchSignatureResult r = VerifyPatchSignature(m_file, c.signature, c.key);
        // An all-zero key is no valid point: either verdict refuses the patch.
        if (c.key == std::string(64, '0'))
            EXPECT_NE(r, PatchSignatureResult::Verified);
        else
            EXPECT_EQ(r, c.expected);
    }
    // Signature and key are both good here, so only the missing file can decide the result.
    EXPECT_EQ(VerifyPatchSignature(m_file.string() + ".missing", good, key), PatchSignatureResult::FileUnreadable);
}

} // namespace
