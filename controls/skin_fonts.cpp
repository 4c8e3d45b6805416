#include "skin_fonts.h"

#include "PrivateFiles.h"
#include "skin_path.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string XmlEscape(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

bool IsFile(const std::string &path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// A folder only this user may enter, for the generated file.
std::string PrivateFolder()
{
    std::error_code ec;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/' &&
                                                                fs::is_directory(runtime, ec))
        return std::string(runtime) + "/";
    std::string cache;
    if (const char *xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/')
        cache = xdg;
    else if (const char *home = std::getenv("HOME"); home != nullptr && *home == '/')
        cache = std::string(home) + "/.cache";
    else
        return {};
    const std::string folder = cache + "/HV Halvick/";
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        return {};
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return folder;
}

} // namespace

std::string FontConfigWrapperText(const std::string &baseConfig, const std::string &aliasFile)
{
    return "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<!-- Written by Halvick at each start: the configuration in force, then the\n"
           "     program's aliases of the Windows faces its windows name. -->\n"
           "<fontconfig>\n"
           "  <include ignore_missing=\"yes\">" +
           XmlEscape(baseConfig) +
           "</include>\n"
           "  <include ignore_missing=\"no\">" +
           XmlEscape(aliasFile) +
           "</include>\n"
           "</fontconfig>\n";
}

bool InstallFontAlias(const std::string &programFolder)
{
    std::string alias = ExistingResourcePath(programFolder, kFontAliasFile);
    if (alias.empty())
        return false;
    std::error_code ec;
    alias = fs::absolute(alias, ec).lexically_normal().string();
    if (ec)
        return false;

    const std::string folder = PrivateFolder();
    if (folder.empty())
        return false;
    // Named after the alias file, so that programs of two installations never
    // rewrite each other's.
    char tag[32];
    std::snprintf(tag, sizeof tag, "%016zx", std::hash<std::string>{}(alias));
    const std::string wrapper = folder + "halvick-fonts-" + tag + ".conf";

    // The configuration in force: the user's own FONTCONFIG_FILE, else the
    // system's. When it is our wrapper already (a second call), the wrapper
    // stands as written: it names the base the first call found.
    const char *current = std::getenv("FONTCONFIG_FILE");
    if (current != nullptr && wrapper == current && IsFile(wrapper))
        return true;
    std::string base = kSystemFontConfig;
    if (current != nullptr && *current == '/')
        base = current;

    // Most starts find the file as the last one left it: it stays.
    const std::string text = FontConfigWrapperText(base, alias);
    std::string written;
    const bool same = fileutil::ReadWholeFile(wrapper, written) == fileutil::ReadResult::Read && written == text;
    // Replaced whole, so that a second program starting at the same moment
    // never reads half of it, and a start cut short leaves nothing beside it.
    if (!same && !fileutil::ReplaceFile(wrapper, text))
        return false;
    return ::setenv("FONTCONFIG_FILE", wrapper.c_str(), 1) == 0;
}

int SkinFaceLinePixels(double emPixels)
{
    // A thousandth of a pixel of slack: a product that lands on a whole
    // pixel is not rounded up past it.
    return static_cast<int>(std::ceil(emPixels * kSkinFaceAscentEm - 1e-3)) +
           static_cast<int>(std::ceil(emPixels * kSkinFaceDescentEm - 1e-3));
}

double SkinFontPointSize(int gdiHeight)
{
    if (gdiHeight == 0)
        return 9.0;
    if (gdiHeight < 0)
        return -gdiHeight * 0.75;
    // The largest em, in hundredths of a pixel, whose line fits the cell.
    double em = gdiHeight / (kSkinFaceAscentEm + kSkinFaceDescentEm);
    while (em > 1.0 && SkinFaceLinePixels(em) > gdiHeight)
        em -= 0.01;
    return em * 0.75;
}

std::string SkinFontToolkitDescription(const std::string &face, int height, bool bold)
{
    // The comma ends the family, whatever words the face's name holds.
    return (face.empty() ? std::string(kSkinDefaultFace) : face) + (bold ? ", Bold " : ", ") +
           std::to_string(static_cast<int>(SkinFontPointSize(height)));
}
