// The skin table against what make_skins.sh drew into the build tree, and
// the resource-path look-up.
#include "ScopedEnv.h"
#include "skin_names.h"
#include "skin_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Both sizes are 0 whenever ok is false, so a caller has to check ok before it compares them.
struct PngSize {
    bool ok = false;
    int width = 0;
    int height = 0;
};

// Width and height from a PNG's header chunk.
PngSize ReadPngSize(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    // The 24 bytes are the signature (8), the first chunk's length (4) and type (4), then width
    // and height (4 each). A file that does not open or is shorter fails here.
    if (!in.read(reinterpret_cast<char *>(header), sizeof header))
        return {};
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature, signature + 8, header) || std::string(header + 12, header + 16) != "IHDR")
        return {};
    // PNG numbers have the high byte first: bytes 00 00 01 2C give 256 + 44 = 300, whatever the
    // byte order of the machine.
    const auto be32 = [&](int at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    return {true, be32(16), be32(20)};
}

TEST(SkinFiles, EverySkinIsDrawnAtItsDesignedSize)
{
    ScopedEnv noOverride(kResourcesDirVariable, nullptr);
    // An empty table would let the loop below pass with nothing checked.
    ASSERT_FALSE(AllSkins().empty());
    for (const SkinInfo &skin : AllSkins()) {
        const std::string path = SkinPath(skin.name);
        ASSERT_TRUE(fs::is_regular_file(path)) << skin.name << " not drawn at " << path;
        const PngSize size = ReadPngSize(path);
        ASSERT_TRUE(size.ok) << path << " is no PNG";
        // The faces lie side by side in one row: 4 cells of 20 by 10 need a picture of 80 by 10.
        EXPECT_EQ(size.width, skin.cellWidth * skin.cells) << skin.name;
        EXPECT_EQ(size.height, skin.cellHeight) << skin.name;
    }
}

TEST(SkinFiles, NumbersAndNamesAreUniqueAndFoundBothWays)
{
    std::set<unsigned> ids;
    std::set<std::string_view> names;
    for (const SkinInfo &skin : AllSkins()) {
        EXPECT_TRUE(skin.cells == 1 || skin.cells == 4) << skin.name;
        EXPECT_TRUE(names.insert(skin.name).second) << skin.name;
        // Addresses are compared, so the look-up has to return the table's own entry, not an equal
        // one elsewhere.
        EXPECT_EQ(FindSkin(skin.name), &skin);
        // Several skins may carry the number 0: they are found by name alone, and looking up 0
        // gives null.
        if (skin.id != 0) {
            EXPECT_TRUE(ids.insert(skin.id).second) << skin.id;
            EXPECT_EQ(FindSkin(skin.id), &skin);
        }
    }
    EXPECT_EQ(FindSkin(0u), nullptr);
    EXPECT_EQ(FindSkin(99999u), nullptr);
    EXPECT_EQ(FindSkin("nothing.png"), nullptr);
    // The connection-state numbers the facade names.
    EXPECT_NE(FindSkin(570u), nullptr);
    EXPECT_NE(FindSkin(206u), nullptr);
    EXPECT_NE(FindSkin(204u), nullptr);
}

TEST(SkinPath, NamesThatLeaveTheirFolderAreRefused)
{
    // True marks a relative name whose parts, split at forward slashes, are neither empty nor
    // dots. "skin/" fails for its empty last part, "a//b" for its empty middle one.
    const std::pair<const char *, bool> cases[] = {
        {"login_bg.png", true},   {"skin/login_bg.png", true}, {"", false},          {"/etc/passwd", false},
        {"../secret", false},     {"skin/../../x", false},     {"a//b", false},      {"./a", false},
        {"skin\\login.png", false}, {"skin/", false},          {"..", false},
    };
    for (const auto &[name, plain] : cases)
        EXPECT_EQ(IsPlainResourceName(name), plain) << name;
    // A refused name gives an empty path, whereas a plain name that is found nowhere still gets
    // one in the program folder.
    EXPECT_EQ(SkinPath("../fonts/halvick-fonts.conf"), "");
}

TEST(SkinPath, TheFirstRootHoldingTheFileWins)
{
    // Existence is asked of this set, not the disk. x.png lies under two roots, so the order
    // decides; y.png only under the last, so the search has to go on past misses.
    const std::set<std::string> present{"/b/skin/x.png", "/c/skin/x.png", "/c/skin/y.png"};
    const auto exists = [&](const std::string &path) { return present.count(path) > 0; };
    const std::vector<std::string> roots{"/a/", "/b/", "/c/"};
    EXPECT_EQ(ResolveResourcePath("skin/x.png", roots, exists), "/b/skin/x.png");
    EXPECT_EQ(ResolveResourcePath("skin/y.png", roots, exists), "/c/skin/y.png");
    EXPECT_EQ(ResolveResourcePath("skin/z.png", roots, exists), "");
    EXPECT_EQ(ResolveResourcePath("../skin/x.png", roots, exists), "");
}

TEST(SkinPath, TheEnvironmentFolderComesFirst)
{
    // The process number keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("hv_skinpath_" + std::to_string(::getpid()));
    fs::create_directories(dir / "skin");
    // The unnamed stream closes at the end of the statement, so the file exists before the
    // look-up. Its content is no picture, which is enough where only paths are compared.
    std::ofstream(dir / "skin" / "login_bg.png") << "x";
    {
        ScopedEnv env(kResourcesDirVariable, dir.c_str());
        EXPECT_EQ(SkinPath("login_bg.png"), (dir / "skin" / "login_bg.png").string());
        // Not there: the next root that holds it (the build tree).
        const std::string other = SkinPath("login_btn_login.png");
        EXPECT_NE(other.find("skin/login_btn_login.png"), std::string::npos);
        EXPECT_EQ(other.find(dir.string()), std::string::npos);
    }
    fs::remove_all(dir);
}

TEST(SkinPath, AMissingFileIsNamedInTheProgramFolder)
{
    ScopedEnv noOverride(kResourcesDirVariable, nullptr);
    const std::string path = SkinPath("no_such_skin.png");
    const std::string expectedEnd = "/resources/skin/no_such_skin.png";
    // The sizes are unsigned: for a path shorter than the ending, the subtraction below would wrap
    // and substr would throw.
    ASSERT_GE(path.size(), expectedEnd.size());
    EXPECT_EQ(path.substr(path.size() - expectedEnd.size()), expectedEnd);
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
