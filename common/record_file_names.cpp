/*
 * Turns service text into names for files. SafeFileStem walks its text one character at a time,
 * using IsSafeAscii and Utf8Length to decide whether a piece is kept or becomes "_". FreeFilePath
 * then probes the folder for an unused name. The row name and the time text are built by plain
 * filtering, without touching the disk.
 */
#include "record_file_names.h"

#include "text_util.h"

namespace {

bool IsSafeAscii(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' ||
           c == '.' || c == '(' || c == ')' || c == ' ';
}

// Length of the valid UTF-8 sequence of a letter beyond ASCII at text[i], 0
// when it is not one.
std::size_t Utf8Length(const std::string &text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    // Continuation bytes and C0 or C1 cannot start a character and give 0. Bytes from F5 up fall
    // into the three-byte branch here, so the next line has to refuse them.
    const std::size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || c >= 0xF5 || i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

} // namespace

std::string SafeFileStem(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        std::string piece(1, '_');
        if (IsSafeAscii(c)) {
            piece = text.substr(i, 1);
        } else if (const std::size_t u = Utf8Length(text, i); u > 0) {
            n = u;
            piece = text.substr(i, u);
        }
        i += n;
        if (out.empty() && piece == ".")
            continue;
        // Stops instead of skipping, so no later, shorter character slips in after the gap: with
        // 119 bytes kept, a three-byte syllable would make 122, and the stem ends at 119.
        if (out.size() + piece.size() > kMaxFileStemBytes)
            break;
        out += piece;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out.empty() ? std::string("_") : out;
}

std::filesystem::path FreeFilePath(const std::filesystem::path &folder, const std::string &stem,
                                   const std::string &ext)
{
    std::error_code ec;
    std::filesystem::path path = folder / (stem + ext);
    // exists() follows links and says no for a dangling one, so is_symlink() is asked too;
    // otherwise that name would count as free.
    for (int n = 1; std::filesystem::exists(path, ec) || std::filesystem::is_symlink(path, ec); ++n)
        path = folder / (stem + " (" + std::to_string(n) + ")" + ext);
    return path;
}

std::string RecordRowFileName(const std::string &strUserPhone, const std::string &strPeerPhone,
                              const std::string &strLabel, int nIndex)
{
    return GetDigitsOnly(strUserPhone) + "-" + GetDigitsOnly(strPeerPhone) + "-" +
           GetDigitsOnly(strLabel).substr(0, 14) + "-" + std::to_string(nIndex) + ".mp3";
}

std::string FileNameTime(const std::string &strTime)
{
    std::string time;
    for (const char c : strTime) {
        if (c != ':')
            time += c == ' ' ? '_' : c;
    }
    return time;
}
