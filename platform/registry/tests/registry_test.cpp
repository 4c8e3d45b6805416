/*
 * Tests the registry through its public calls and through the files those calls leave behind. The
 * RegistryTest fixture gives each test a temporary folder with a config home that does not exist
 * yet, and Registry() builds a new object on it, so a second object stands for another process.
 * Tests of the file format write the file by hand or compare its exact text. The tests at the end
 * need no fixture: they check the parsing of desktop files, the choice of the config folder and
 * the behaviour without one.
 */
#include "AutostartEntry.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr auto HKCU = RegistryRoot::HKEY_CURRENT_USER;
constexpr auto HKLM = RegistryRoot::HKEY_LOCAL_MACHINE;
constexpr const char *kAppKey = "SOFTWARE\\HV Halvick";
// Spelled out here instead of taken from RegistryPaths.h, so that a change to the constant there
// makes these tests fail.
constexpr const char *kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "registry_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_configHome = m_folder / "config"; // missing: the registry must make it
    }
    // Removing the outer folder takes the config home below it along, whether or not the test ever
    // made it.
    void TearDown() override { fs::remove_all(m_folder); }

    CRegistry Registry() const { return CRegistry(m_configHome.string()); }
    fs::path IniPath() const { return m_configHome / "HV Halvick" / "registry.ini"; }
    fs::path DesktopPath() const { return m_configHome / "autostart" / "HV Halvick.desktop"; }

    static std::string Read(const fs::path &path)
    {
        // Stream buffer iterators keep whitespace and line ends, so exact text can be compared. A
        // file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path &path, const std::string &text)
    {
        // Lets a test put a file in place before the registry has made any folder.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static mode_t ModeOf(const fs::path &path)
    {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        // Drops the file type bits but keeps the special mode bits, so an unexpected sticky or
        // set-id bit would fail the comparison too.
        return st.st_mode & 07777;
    }
    static std::optional<std::string> Get(const CRegistry &reg, RegistryRoot root, const std::string &key,
                                          const std::string &name)
    {
        // Filled in advance so that a failed read which does not clear the text is noticed. The
        // result then tells a missing value (nullopt) from one that is stored but empty.
        std::string value = "left over";
        if (!reg.GetString(root, key, name, value)) {
            EXPECT_TRUE(value.empty()) << "a failed read must not leave text behind";
            return std::nullopt;
        }
        return value;
    }

    fs::path m_folder;
    fs::path m_configHome;
};

// ---- values -----------------------------------------------------------------

struct ValueCase {
    RegistryRoot root;
    const char *key;
    const char *name;
    std::string value;
};

// Values shared by the round-trip and the deletion tests. Each combination of root, key and name
// must stay unique: a duplicate would overwrite the earlier value and be deleted along with it.
const std::vector<ValueCase> &ValueCases()
{
    // "Backslashes" holds five backslashes, one of them before an n that must not turn into a line
    // feed; the file holds ten. The values that look like a section header or a comment are
    // harmless because the name and '=' come first on their line.
    static const std::vector<ValueCase> cases = {
        {HKCU, "SOFTWARE\\HV Halvick", "InstallPath", "/opt/hv"},
        {HKCU, "SOFTWARE\\HV Halvick", "", "the default value"},
        {HKCU, "SOFTWARE\\HV Halvick", "Empty", ""},
        {HKCU, "SOFTWARE\\HV Halvick\\Login", "Equals", "a=b==c="},
        {HKCU, "SOFTWARE\\HV Halvick\\Login", "Korean", "홍길동 상담실"},
        {HKCU, "SOFTWARE\\HV Halvick\\Login", "Backslashes", "C:\\dir\\n\\\\x\\"},
        {HKCU, "SOFTWARE\\HV Halvick\\Login", "Lines", "one\ntwo\r\nthree\n"},
        {HKCU, "SOFTWARE\\HV Halvick\\Login", "Spaces", "  padded  "},
        {HKCU, "SOFTWARE\\HV Halvick\\Login", "LooksLikeIni", "[HKEY_LOCAL_MACHINE\\X]"},
        {HKCU, "SOFTWARE\\HV Halvick\\Login", "Comment", "; not a comment"},
        {HKCU, "SOFTWARE\\HV Halvick\\Login", "Name With Spaces", "x"},
        {HKLM, "SOFTWARE\\HV Halvick", "InstallPath", "/opt/machine"}, // other root, same path
        // Under the Run key but not the autostart value: plain values.
        {HKCU, kRunKey, "Other Program", "\"/usr/bin/other\""},
        {HKLM, kRunKey, "HV Halvick", "\"/opt/hv/Ostrand\" [AutoRun=Y]"},
    };
    return cases;
}

TEST_F(RegistryTest, ValuesRoundTripAndPersist)
{
    {
        CRegistry reg = Registry();
        for (const ValueCase &c : ValueCases()) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(reg.SetString(c.root, c.key, c.name, c.value));
            EXPECT_EQ(Get(reg, c.root, c.key, c.name), c.value);
        }
    }
    // A second object (another process, in practice) sees every value.
    const CRegistry again = Registry();
    for (const ValueCase &c : ValueCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Get(again, c.root, c.key, c.name), c.value);
    }
    // The two Run key values in the table do not count as the autostart entry: one has another
    // name, the other is under HKEY_LOCAL_MACHINE.
    EXPECT_FALSE(fs::exists(DesktopPath())) << "only the user's autostart value makes the desktop file";

    // Every value sits on one line of its own.
    const std::string ini = Read(IniPath());
    // The value's line feeds and carriage return appear as escapes; only the last line feed here
    // is a real one, ending the line.
    EXPECT_NE(ini.find("Lines=one\\ntwo\\r\\nthree\\n\n"), std::string::npos) << ini;
    // Further '=' signs need no escape, since reading splits the line at the first one.
    EXPECT_NE(ini.find("Equals=a=b==c=\n"), std::string::npos) << ini;
}

TEST_F(RegistryTest, DeletingRemovesOnlyThatValue)
{
    CRegistry reg = Registry();
    for (const ValueCase &c : ValueCases())
        ASSERT_TRUE(reg.SetString(c.root, c.key, c.name, c.value));
    // Deletes from front to back and, after each deletion, checks that all values further down the
    // table are unchanged. This also covers pairs that differ only in their root, such as the two
    // InstallPath values.
    for (size_t i = 0; i < ValueCases().size(); ++i) {
        const ValueCase &c = ValueCases()[i];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(reg.DeleteValue(c.root, c.key, c.name));
        EXPECT_EQ(Get(reg, c.root, c.key, c.name), std::nullopt);
        EXPECT_FALSE(reg.DeleteValue(c.root, c.key, c.name)) << "already gone";
        for (size_t j = i + 1; j < ValueCases().size(); ++j) {
            const ValueCase &later = ValueCases()[j];
            EXPECT_EQ(Get(reg, later.root, later.key, later.name), later.value) << later.name;
        }
    }
}

TEST_F(RegistryTest, MissingValuesAreReportedAsMissing)
{
    CRegistry reg = Registry();
    // Before anything exists: no file, no folder.
    EXPECT_EQ(Get(reg, HKCU, kAppKey, "Nothing"), std::nullopt);
    EXPECT_FALSE(reg.DeleteValue(HKCU, kAppKey, "Nothing"));
    EXPECT_FALSE(reg.KeyExists(HKCU, kAppKey));
    // Must come before the first SetString below, which makes the folder.
    EXPECT_FALSE(fs::exists(m_configHome)) << "reading or deleting must not create anything";

    ASSERT_TRUE(reg.SetString(HKCU, kAppKey, "Present", "1"));
    EXPECT_EQ(Get(reg, HKCU, kAppKey, "Nothing"), std::nullopt);
    EXPECT_FALSE(reg.DeleteValue(HKCU, kAppKey, "Nothing"));
    // The same value name under another key, and on the next line under another root, must not
    // match; the last check shows that "Present" survived both attempts.
    EXPECT_FALSE(reg.DeleteValue(HKCU, "SOFTWARE\\Elsewhere", "Present"));
    EXPECT_FALSE(reg.DeleteValue(HKLM, kAppKey, "Present"));
    EXPECT_EQ(Get(reg, HKCU, kAppKey, "Present"), "1");
}

TEST_F(RegistryTest, KeyPathsAndNamesCompareWithoutCase)
{
    CRegistry reg = Registry();
    ASSERT_TRUE(reg.SetString(HKCU, "SOFTWARE\\HV Halvick\\Options", "AutoLogin", "Y"));
    const char *spellings[] = {
        "SOFTWARE\\HV Halvick\\Options", "software\\hv halvick\\options", "Software\\HV HALVICK\\Options",
        "SOFTWARE\\HV Halvick\\Options\\", // a trailing backslash names the same key
    };
    for (const char *key : spellings) {
        SCOPED_TRACE(key);
        // The value name is in lower case throughout, so each round varies the path and the name
        // together.
        EXPECT_EQ(Get(reg, HKCU, key, "autologin"), "Y");
        EXPECT_TRUE(reg.KeyExists(HKCU, key));
    }
    // Writing under another spelling changes the one value, keeping its first spelling.
    ASSERT_TRUE(reg.SetString(HKCU, "software\\hv halvick\\OPTIONS", "AUTOLOGIN", "N"));
    EXPECT_EQ(Get(reg, HKCU, "SOFTWARE\\HV Halvick\\Options", "AutoLogin"), "N");
    const std::string ini = Read(IniPath());
    // Comparing the whole file proves that no second section or second line was added: the
    // spelling of the first write stays and only Y became N.
    EXPECT_EQ(ini, "[HKEY_CURRENT_USER\\SOFTWARE\\HV Halvick\\Options]\nAutoLogin=N\n");
}

TEST_F(RegistryTest, KeysExistWithTheirParentsButNotBeside)
{
    CRegistry reg = Registry();
    ASSERT_TRUE(reg.SetString(HKCU, "SOFTWARE\\HV Halvick\\Sub", "v", "1"));
    struct Case {
        RegistryRoot root;
        const char *key;
        bool exists;
    };
    // Only "Sub" was written, yet the keys above it count as existing. A key below it does not,
    // nor does the same path under the other root.
    const Case cases[] = {
        {HKCU, "SOFTWARE\\HV Halvick\\Sub", true},
        {HKCU, "SOFTWARE\\HV Halvick", true},
        {HKCU, "SOFTWARE", true},
        {HKCU, "SOFTWARE\\HV", false}, // a prefix of a name is not a parent
        {HKCU, "SOFTWARE\\HV Halvick\\Sub\\Deeper", false},
        {HKLM, "SOFTWARE\\HV Halvick\\Sub", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reg.KeyExists(c.root, c.key), c.exists) << c.key;

    // As on Windows, a key stays when its last value goes.
    ASSERT_TRUE(reg.DeleteValue(HKCU, "SOFTWARE\\HV Halvick\\Sub", "v"));
    // The section header stays in the file without any value, and that alone keeps the key.
    EXPECT_TRUE(reg.KeyExists(HKCU, "SOFTWARE\\HV Halvick\\Sub"));
}

TEST_F(RegistryTest, NamesThatCannotBeStoredAreRefused)
{
    CRegistry reg = Registry();
    struct Case {
        std::string key;
        std::string name;
    };
    // The first four rows have bad paths: a lone backslash is empty once trimmed, and a doubled
    // one in the middle leaves an empty part. The others have bad names: "a=b" with the value "x"
    // would read back as the name "a" with the value "b=x", and a leading '[', ';' or '#' would
    // make the line a header or a comment.
    const Case cases[] = {
        {"", "v"},
        {"\\", "v"},
        {"SOFTWARE\\\\HV", "v"},
        {"SOFTWARE\nHV", "v"},
        {kAppKey, "a=b"},
        {kAppKey, "[section"},
        {kAppKey, ";comment"},
        {kAppKey, "#comment"},
        {kAppKey, "two\nlines"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key + " / " + c.name);
        EXPECT_FALSE(reg.SetString(HKCU, c.key, c.name, "x"));
        EXPECT_EQ(Get(reg, HKCU, c.key, c.name), std::nullopt);
        EXPECT_FALSE(reg.DeleteValue(HKCU, c.key, c.name));
    }
    // A refused write must not leave even an empty registry file.
    EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(RegistryTest, DwordsAreDecimalText)
{
    CRegistry reg = Registry();
    // Both ends of the 32-bit range and a value between them.
    for (const uint32_t value : {0u, 42u, 4294967295u}) {
        ASSERT_TRUE(reg.SetDword(HKCU, kAppKey, "Number", value));
        uint32_t read = 7;
        ASSERT_TRUE(reg.GetDword(HKCU, kAppKey, "Number", read));
        EXPECT_EQ(read, value);
        EXPECT_EQ(Get(reg, HKCU, kAppKey, "Number"), std::to_string(value));
    }
    // Parsing is strict: no sign, no space, no hexadecimal prefix and nothing after the digits.
    // 4294967296 is one more than the largest value that fits, so it must fail rather than wrap
    // round to 0.
    for (const char *text : {"", "abc", "42x", "-1", " 42", "4294967296", "0x10"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(reg.SetString(HKCU, kAppKey, "Number", text));
        // Starts at 7 so that the check for 0 below shows that the failed call did set the output.
        uint32_t read = 7;
        EXPECT_FALSE(reg.GetDword(HKCU, kAppKey, "Number", read));
        EXPECT_EQ(read, 0u);
    }
    uint32_t read = 7;
    EXPECT_FALSE(reg.GetDword(HKCU, kAppKey, "Absent", read));
}

// ---- the file -----------------------------------------------------------------

TEST_F(RegistryTest, FilesArePrivate)
{
    CRegistry reg = Registry();
    ASSERT_TRUE(reg.SetString(HKCU, kAppKey, "v", "1"));
    // This value goes to the desktop file, so both files and both of their folders are covered by
    // the checks that follow.
    ASSERT_TRUE(reg.SetString(HKCU, kRunKey, "HV Halvick", "\"/opt/hv/Ostrand\" [AutoRun=Y]"));
    // Exact modes, with no allowance for the umask the test runs under.
    EXPECT_EQ(ModeOf(m_configHome), 0700u);
    EXPECT_EQ(ModeOf(IniPath().parent_path()), 0700u);
    EXPECT_EQ(ModeOf(IniPath()), 0600u);
    EXPECT_EQ(ModeOf(DesktopPath().parent_path()), 0700u);
    EXPECT_EQ(ModeOf(DesktopPath()), 0600u);
    // Rewriting keeps the mode and leaves no temporary file.
    ASSERT_TRUE(reg.SetString(HKCU, kAppKey, "v", "2"));
    EXPECT_EQ(ModeOf(IniPath()), 0600u);
    // Counts the folder's entries: a temporary file left over from either write would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(IniPath().parent_path()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(DesktopPath().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(RegistryTest, FoldersThatExistKeepTheirMode)
{
    fs::create_directories(m_configHome / "HV Halvick");
    // Sets the exact mode whatever the umask was. The two folders get different modes, neither of
    // them 0700, so a reset of either would show.
    fs::permissions(m_configHome, fs::perms(0755));
    fs::permissions(m_configHome / "HV Halvick", fs::perms(0750));
    CRegistry reg = Registry();
    ASSERT_TRUE(reg.SetString(HKCU, kAppKey, "v", "1"));
    EXPECT_EQ(ModeOf(m_configHome), 0755u);
    EXPECT_EQ(ModeOf(m_configHome / "HV Halvick"), 0750u);
    EXPECT_EQ(ModeOf(IniPath()), 0600u);
}

TEST_F(RegistryTest, UnreadableLinesAreSkipped)
{
    // One line for each way a line can be unreadable, mixed with good ones. The two bad headers
    // come after a good section, so their values would land in that section if the parser did not
    // drop it. The last header is the first one in lower case and must lead back to the same key,
    // where Good=4 replaces Good=1. Some lines end in CRLF, and the carriage return must not
    // become part of the header or the value.
    Write(IniPath(), "stray=before any section\n"
                     "[HKEY_CURRENT_USER\\SOFTWARE\\HV Halvick]\r\n"
                     "Good=1\r\n"
                     "no equals sign here\n"
                     "BadEscape=\\q\n"
                     "Dangling=ends in\\\n"
                     "\x01\xff\xfe garbage\n"
                     "; a comment=not a value\n"
                     "\n"
                     "Later=2\n"
                     "[HKEY_NOWHERE\\SOFTWARE\\X]\n"
                     "Orphan=under a bad root\n"
                     "[HKEY_CURRENT_USER\\unclosed\n"
                     "Orphan2=under a bad header\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\HV Halvick]\n"
                     "Good=3\n"
                     "[hkey_current_user\\software\\hv halvick]\n"
                     "Good=4\n");
    CRegistry reg = Registry();
    struct Case {
        RegistryRoot root;
        const char *name;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {HKCU, "Good", "4"}, // the same key again: the later line wins
        {HKCU, "Later", "2"},
        {HKLM, "Good", "3"},
        {HKCU, "stray", std::nullopt},
        {HKCU, "BadEscape", std::nullopt},
        {HKCU, "Dangling", std::nullopt},
        {HKCU, "; a comment", std::nullopt},
        {HKCU, "Orphan", std::nullopt},
        {HKCU, "Orphan2", std::nullopt},
    };
    // All names are looked up under the program's own key, because that is where a wrongly kept
    // line would turn up.
    for (const Case &c : cases)
        EXPECT_EQ(Get(reg, c.root, kAppKey, c.name), c.value) << c.name;
    // The header without its closing bracket must not create a key either.
    EXPECT_FALSE(reg.KeyExists(HKCU, "unclosed"));

    // The next write keeps what could be read and drops the rest.
    ASSERT_TRUE(reg.SetString(HKCU, kAppKey, "New", "5"));
    // Good keeps its first place in the list with the later value, New is added at the end, and
    // all line ends are now plain line feeds.
    EXPECT_EQ(Read(IniPath()), "[HKEY_CURRENT_USER\\SOFTWARE\\HV Halvick]\nGood=4\nLater=2\nNew=5\n"
                               "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\HV Halvick]\nGood=3\n");
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNotOverwritten)
{
    Write(IniPath(), "[HKEY_CURRENT_USER\\SOFTWARE\\HV Halvick]\nKeep=1\n");
    fs::permissions(IniPath(), fs::perms::none);
    // A user such as root can open the file despite its mode, so the failure this test needs
    // cannot be brought about.
    if (std::ifstream(IniPath()).good())
        GTEST_SKIP() << "running with rights that read any file";
    CRegistry reg = Registry();
    // If an unreadable file were treated like a missing one, this write would replace it with a
    // file holding only New, and Keep would be lost.
    EXPECT_FALSE(reg.SetString(HKCU, kAppKey, "New", "x"));
    // Readable again, so that the registry itself can show that the old value is still there.
    fs::permissions(IniPath(), fs::perms(0600));
    EXPECT_EQ(Get(reg, HKCU, kAppKey, "Keep"), "1");
}

// ---- the autostart entry ------------------------------------------------------

TEST_F(RegistryTest, TheRunValueIsTheAutostartFile)
{
    struct Case {
        std::string runValue;
        std::string execLine;
    };
    // Two layers of escaping apply inside the quotes. The path /opt/a`b\c first gets a backslash
    // before the backtick and before its own backslash, and then each of these backslashes is
    // doubled, which makes two before the backtick and four before the c. A percent sign is
    // doubled because it would otherwise start a field code. The row without quotes goes through
    // unchanged.
    const Case cases[] = {
        {"\"/opt/hv/Ostrand\" [AutoRun=Y]", "Exec=\"/opt/hv/Ostrand\" [AutoRun=Y]"},
        // In the quoted path '$' takes a backslash, and that backslash is doubled.
        {"\"/home/kim/My Apps/$HV/Ostrand\" [AutoRun=Y]", "Exec=\"/home/kim/My Apps/\\\\$HV/Ostrand\" [AutoRun=Y]"},
        {"\"/opt/a`b\\c/Ostrand\" [AutoRun=Y]", "Exec=\"/opt/a\\\\`b\\\\\\\\c/Ostrand\" [AutoRun=Y]"},
        {"\"/opt/100%/Ostrand\" [AutoRun=Y]", "Exec=\"/opt/100%%/Ostrand\" [AutoRun=Y]"},
        {"\"/opt/홍길동/Ostrand\" [AutoRun=Y]", "Exec=\"/opt/홍길동/Ostrand\" [AutoRun=Y]"},
        {"/opt/hv/Ostrand [AutoRun=Y]", "Exec=/opt/hv/Ostrand [AutoRun=Y]"},
    };
    CRegistry reg = Registry();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.runValue);
        ASSERT_TRUE(reg.SetString(HKCU, kRunKey, "HV Halvick", c.runValue));
        // The whole file is compared, so each round also shows that nothing of the previous
        // round's longer or shorter command is left.
        EXPECT_EQ(Read(DesktopPath()), "[Desktop Entry]\n"
                                       "Type=Application\n"
                                       "Name=HV Halvick\n" +
                                           c.execLine +
                                           "\n"
                                           "Terminal=false\n"
                                           "X-GNOME-Autostart-enabled=true\n");
        // Reading must undo both layers of escaping and give back the value exactly as it was set.
        EXPECT_EQ(Get(reg, HKCU, kRunKey, "HV Halvick"), c.runValue);
        // A new object and another spelling of key and name must still lead to the desktop file
        // rather than to the registry file.
        EXPECT_EQ(Get(Registry(), HKCU, "software\\microsoft\\windows\\currentversion\\run", "hv halvick"), c.runValue);
        EXPECT_TRUE(reg.KeyExists(HKCU, kRunKey));
    }
    EXPECT_FALSE(fs::exists(IniPath())) << "the autostart value is not kept in the registry file";

    EXPECT_TRUE(reg.DeleteValue(HKCU, kRunKey, "HV Halvick"));
    EXPECT_FALSE(fs::exists(DesktopPath()));
    EXPECT_EQ(Get(reg, HKCU, kRunKey, "HV Halvick"), std::nullopt);
    EXPECT_FALSE(reg.DeleteValue(HKCU, kRunKey, "HV Halvick"));
    // Unlike an ordinary key, which stays after its last value goes, the Run key here exists only
    // through the desktop file.
    EXPECT_FALSE(reg.KeyExists(HKCU, kRunKey));
}

TEST_F(RegistryTest, ARunValueThatIsNoCommandLineIsRefused)
{
    CRegistry reg = Registry();
    // The first value never closes its quote. The second has a line feed, which would end the Exec
    // line early and leave "[AutoRun=Y]" on a line of its own, where it looks like a group header.
    for (const char *value : {"\"/opt/hv/Ostrand [AutoRun=Y]", "\"/opt/hv/Ostrand\"\n[AutoRun=Y]"}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(reg.SetString(HKCU, kRunKey, "HV Halvick", value));
        EXPECT_FALSE(fs::exists(DesktopPath()));
    }
}

// Desktop files written by hand (or by another tool) use the format's
// freedoms: spaces around '=', other groups, single escapes.
TEST(AutostartEntry, ReadsTheExecOfTheDesktopEntryGroup)
{
    struct Case {
        const char *name;
        std::string file;
        std::optional<std::string> runValue;
    };
    // Only the Exec of the [Desktop Entry] group counts, wherever that group stands in the file.
    // In "single escape" the bare '$' is kept and the one with a single backslash loses it, so
    // both spellings give a plain '$'. An unclosed quote gives no value at all rather than a guess
    // at the path.
    const Case cases[] = {
        {"spaces around =", "[Desktop Entry]\nExec = \"/opt/hv/Ostrand\" [AutoRun=Y]\n",
         "\"/opt/hv/Ostrand\" [AutoRun=Y]"},
        {"single escape", "[Desktop Entry]\nExec=\"/opt/$x\\$y\" a\n", "\"/opt/$x$y\" a"},
        {"CRLF", "[Desktop Entry]\r\nExec=\"/opt/hv\" [AutoRun=Y]\r\n", "\"/opt/hv\" [AutoRun=Y]"},
        {"other group first", "[Desktop Action x]\nExec=/wrong\n[Desktop Entry]\nExec=/right\n", "/right"},
        {"field code kept", "[Desktop Entry]\nExec=/opt/hv %u\n", "/opt/hv %u"},
        {"no Exec", "[Desktop Entry]\nName=HV Halvick\n", std::nullopt},
        {"Exec outside the group", "Exec=/opt/hv\n[Other]\nExec=/opt/hv\n", std::nullopt},
        {"unclosed quote", "[Desktop Entry]\nExec=\"/opt/hv [AutoRun=Y]\n", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseAutostartRunValue(c.file), c.runValue) << c.name;
}

TEST(RegistryDefaults, ConfigHomeFollowsXdgRules)
{
    struct Case {
        const char *xdg; // nullptr: unset
        std::string expected;
    };
    const char *home = std::getenv("HOME");
    // The expected paths below are built from HOME, and building a std::string from a null pointer
    // would be undefined.
    ASSERT_NE(home, nullptr);
    const Case cases[] = {
        {"/custom/config", "/custom/config"},
        {nullptr, std::string(home) + "/.config"},
        {"", std::string(home) + "/.config"},
        {"relative/config", std::string(home) + "/.config"}, // relative paths are ignored
    };
    const char *saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before the loop, because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const Case &c : cases) {
        // An empty variable and an unset one are separate cases here, though both must lead to
        // ~/.config.
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(CRegistry::DefaultConfigHome(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // Puts the environment back for later tests in this process. The loop uses EXPECT, which does
    // not return on failure, so this point is reached even after a mismatch.
    if (restore)
        ::setenv("XDG_CONFIG_HOME", restore->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(RegistryDefaults, AnEmptyConfigHomeMakesEveryCallFail)
{
    // Stands for a user without a home folder. Writing, reading, deleting and looking up a key
    // must each report failure.
    CRegistry reg("");
    std::string out;
    EXPECT_FALSE(reg.SetString(HKCU, kAppKey, "v", "1"));
    EXPECT_FALSE(reg.GetString(HKCU, kAppKey, "v", out));
    EXPECT_FALSE(reg.DeleteValue(HKCU, kAppKey, "v"));
    EXPECT_FALSE(reg.KeyExists(HKCU, kAppKey));
}

} // namespace
