// The font alias: the wrapper file, and fontconfig resolving the windows'
// faces to the Nanum fonts through it (fc-match, as any program using
// fontconfig would see it).
#include "skin_fonts.h"
#include "module_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// The family fontconfig picks for a pattern, under the current environment.
std::string MatchFamily(const std::string &pattern)
{
    // The pattern goes between single quotes in a shell command, so it must not hold a single
    // quote itself. The format prints just the first family name, with no newline to strip, and
    // without fc-match the result is an empty string.
    const std::string command = "fc-match -f '%{family[0]}' '" + pattern + "' 2>/dev/null";
    // The command inherits this process's environment, so it sees the FONTCONFIG_FILE a test has
    // just had installed. The deleter runs pclose, which also waits for the command to end.
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return {};
    std::string out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr)
        out += buffer.data();
    return out;
}

// Gives each test a runtime folder of its own and no FONTCONFIG_FILE, so that InstallFontAlias
// starts from a known state. The environment belongs to the whole process, so TearDown puts both
// variables back for the tests that follow.
class FontAlias : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("hv_fontalias_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // Replaces the mode the umask left with exactly 0700, the access a runtime folder is
        // expected to have.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::replace);
        Save("XDG_RUNTIME_DIR", m_savedRuntime, m_hadRuntime);
        Save("FONTCONFIG_FILE", m_savedConfig, m_hadConfig);
        ::setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
        ::unsetenv("FONTCONFIG_FILE");
    }
    void TearDown() override
    {
        Restore("XDG_RUNTIME_DIR", m_savedRuntime, m_hadRuntime);
        Restore("FONTCONFIG_FILE", m_savedConfig, m_hadConfig);
        fs::remove_all(m_dir);
    }
    static void Save(const char *name, std::string &value, bool &had)
    {
        // The value is copied because the pointer from getenv may not outlive the next setenv. The
        // flag keeps an unset variable apart from one set to an empty string, and Restore needs
        // that difference.
        const char *v = std::getenv(name);
        had = v != nullptr;
        value = had ? v : "";
    }
    static void Restore(const char *name, const std::string &value, bool had)
    {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    }

    fs::path m_dir;
    std::string m_savedRuntime, m_savedConfig;
    bool m_hadRuntime = false, m_hadConfig = false;
};

TEST(FontConfigWrapper, IncludesTheBaseThenTheAliasEscaped)
{
    // The alias path carries an ampersand, a space and angle brackets: in the XML text the
    // ampersand must become &amp; and the brackets &lt; and &gt;, while the space stays.
    const std::string text = FontConfigWrapperText("/etc/fonts/fonts.conf", "/opt/a&b <x>/halvick-fonts.conf");
    const size_t base = text.find("<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>");
    const size_t alias = text.find("<include ignore_missing=\"no\">/opt/a&amp;b &lt;x&gt;/halvick-fonts.conf</include>");
    ASSERT_NE(base, std::string::npos) << text;
    ASSERT_NE(alias, std::string::npos) << text;
    EXPECT_LT(base, alias);
}

TEST_F(FontAlias, KoreanFacesResolveToNanumThroughTheAlias)
{
    ASSERT_TRUE(InstallFontAlias(GetModuleFolder()));
    const char *config = std::getenv("FONTCONFIG_FILE");
    ASSERT_NE(config, nullptr);
    // The wrapper must lie directly in the folder XDG_RUNTIME_DIR names.
    EXPECT_EQ(fs::path(config).parent_path(), m_dir);
    struct stat st {};
    ASSERT_EQ(::stat(config, &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The plain faces go to NanumGothic, the two fixed-width ones to NanumGothicCoding, and a
    // style such as bold must not change the family.
    const std::pair<const char *, const char *> cases[] = {
        {"돋움", "NanumGothic"},       {"Dotum", "NanumGothic"},       {"굴림", "NanumGothic"},
        {"돋움:bold", "NanumGothic"},  {"굴림체", "NanumGothicCoding"}, {"DotumChe", "NanumGothicCoding"},
    };
    for (const auto &[pattern, family] : cases)
        EXPECT_EQ(MatchFamily(pattern), family) << pattern;
    // Faces the alias does not name keep the system's choice.
    EXPECT_EQ(MatchFamily("DejaVu Sans"), "DejaVu Sans");
}

TEST_F(FontAlias, TheNextStartKeepsTheFileAndRewritesAChangedOne)
{
    ASSERT_TRUE(InstallFontAlias(GetModuleFolder()));
    // Kept as a copy, since unsetenv below ends the life of the string getenv points to.
    const std::string wrapper = std::getenv("FONTCONFIG_FILE");
    struct stat first {};
    ASSERT_EQ(::stat(wrapper.c_str(), &first), 0);

    // A new process: the environment names no wrapper yet.
    ::unsetenv("FONTCONFIG_FILE");
    ASSERT_TRUE(InstallFontAlias(GetModuleFolder()));
    EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), wrapper);
    struct stat second {};
    ASSERT_EQ(::stat(wrapper.c_str(), &second), 0);
    // An equal inode number shows that no new file took the wrapper's place.
    EXPECT_EQ(second.st_ino, first.st_ino) << "the same text is not written again";

    // A file another text has replaced is written whole again.
    {
        // The replacement is a valid configuration that includes nothing, so keeping it would
        // leave the alias out of reach.
        std::FILE *f = std::fopen(wrapper.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("<fontconfig/>\n", f);
        std::fclose(f);
    }
    ::unsetenv("FONTCONFIG_FILE");
    ASSERT_TRUE(InstallFontAlias(GetModuleFolder()));
    EXPECT_EQ(MatchFamily("돋움"), "NanumGothic");
}

TEST_F(FontAlias, ASecondCallKeepsTheUsersConfigurationAsBase)
{
    const fs::path own = m_dir / "own.conf";
    {
        std::FILE *f = std::fopen(own.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include></fontconfig>\n", f);
        std::fclose(f);
    }
    ::setenv("FONTCONFIG_FILE", own.c_str(), 1);
    ASSERT_TRUE(InstallFontAlias(GetModuleFolder()));
    const std::string first = std::getenv("FONTCONFIG_FILE");
    // FONTCONFIG_FILE now names the wrapper, not own.conf. Taking it as the base again would make
    // the wrapper include itself and lose the user's file, which the search below still expects to
    // find.
    ASSERT_TRUE(InstallFontAlias(GetModuleFolder())); // must not include itself
    EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), first);
    std::FILE *f = std::fopen(first.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f) != nullptr)
        text += buffer;
    std::fclose(f);
    EXPECT_NE(text.find(own.string()), std::string::npos) << text;
    EXPECT_EQ(MatchFamily("돋움"), "NanumGothic");
}

TEST(SkinFontSize, GdiHeightsBecomePoints)
{
    // A cell height: the stand-in's line fits the cell, and the face is no
    // more than a pixel and a half smaller than the cell allows.
    for (const int cell : {10, 11, 12, 13, 14, 16, 24}) {
        // One pixel is 0.75 points at 96 dpi, so dividing turns points back into pixels: 9 points
        // are 12 pixels.
        const double em = SkinFontPointSize(cell) / 0.75;
        EXPECT_LE(SkinFaceLinePixels(em), cell) << cell;
        EXPECT_GT(em, cell / (kSkinFaceAscentEm + kSkinFaceDescentEm) - 1.5) << cell;
    }
    // Ascent and descent round up apart: 10.8 pixels lay out 10 + 3.
    EXPECT_EQ(SkinFaceLinePixels(10.8), 13);
    EXPECT_EQ(SkinFaceLinePixels(9.7), 12);
    // An em height, and the default.
    const std::pair<int, double> cases[] = {{-12, 9.0}, {-16, 12.0}, {0, 9.0}};
    // A negative height is the em in pixels: 12 times 0.75 gives 9 points and 16 gives 12. Zero
    // takes the default of 9 points.
    for (const auto &[height, points] : cases)
        EXPECT_DOUBLE_EQ(SkinFontPointSize(height), points) << height;
}

} // namespace
