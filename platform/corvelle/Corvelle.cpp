// The stand-in migration library. The earlier program's data is a folder of
// plain files in the user's data folder:
//   settings.ini          Id=, Pwd=, AutoRun=, ExitToTray=, RunType=, MiniModeFix=
//   todo/<identifier>.tsv one memo a line: seqno, colour, x, y, width, height,
//                         phone, title, registration time, popup, memo
//                         (tab-separated; "\n" in the memo is a line break)
//   NEVER_ANSWER          when present, the migration starts and never ends
// Texts in the files are UTF-8; the records carry CP949.
#include "Corvelle.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

#define CORVELLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace fs = std::filesystem;

// Falls back to HOME when XDG_DATA_HOME is unset, empty or relative, and answers an empty path
// when HOME is no absolute path either. The environment is read anew at each call, so a changed
// variable takes effect at the next one.
fs::path SourceFolder()
{
    const char *data = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (data != nullptr && data[0] == '/')
        base = data;
    else if (const char *home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        base = fs::path(home) / ".local/share";
    else
        return {};
    return base / fs::u8path(kCorvelleSourceFolderName);
}

// All or nothing: malformed UTF-8 or a character without a CP949 form makes iconv fail, and the
// whole text comes back empty rather than cut short.
std::string ToCp949(const std::string &utf8)
{
    iconv_t cd = ::iconv_open("CP949", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // CP949 takes at most two bytes for a character and UTF-8 at least one, so twice the input
    // always has room; a Hangul syllable goes from three bytes to two.
    std::string out(utf8.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(utf8.data());
    size_t inLeft = utf8.size();
    char *dst = out.data();
    size_t outLeft = out.size();
    const size_t r = ::iconv(cd, &in, &inLeft, &dst, &outLeft);
    ::iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

// Copies within the field and never cuts a two-byte character.
template <size_t N> void PutText(char (&field)[N], const std::string &utf8)
{
    const std::string text = ToCp949(utf8);
    size_t n = 0;
    while (n < text.size()) {
        // A byte from 0x80 up leads a two-byte character. In a field of 14, 13 bytes are usable:
        // six Hangul syllables take 12, the seventh would reach 14 and is left out whole.
        const size_t step = static_cast<unsigned char>(text[n]) >= 0x80 ? 2 : 1;
        if (n + step > N - 1)
            break;
        n += step;
    }
    // Clearing the whole field supplies the ending NUL, as n is at most N - 1, and removes
    // whatever the caller's record held before.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), n);
}

// Keys and values are kept exactly as written, without trimming. Lines without "=" are skipped, a
// repeated key keeps its last value, and a missing file gives an empty map.
std::map<std::string, std::string> ReadSettings()
{
    std::map<std::string, std::string> values;
    std::ifstream in(SourceFolder() / "settings.ini");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the first "=" separates, so a value may contain more of them: "Pwd=a=b" gives
        // "a=b".
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// A missing key and a value that does not start with a number both come out as 0.
int IntOf(const std::map<std::string, std::string> &values, const char *key)
{
    const auto it = values.find(key);
    return it == values.end() ? 0 : std::atoi(it->second.c_str());
}

// An identifier names a file of the folder: nothing that could leave it.
bool IsSafeIdentifier(const char *szEmail)
{
    // Refusing a leading dot rules out "." and ".." as well as hidden files; dots further in stay
    // allowed, as addresses need them.
    if (szEmail == nullptr || szEmail[0] == '\0' || szEmail[0] == '.' || std::strlen(szEmail) > 128)
        return false;
    for (const char *p = szEmail; *p != '\0'; ++p) {
        // isalnum is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!(std::isalnum(c) || c == '@' || c == '.' || c == '_' || c == '-'))
            return false;
    }
    return true;
}

// Empty fields are kept so that later ones hold their positions: two tabs in a row give an empty
// field between them, and an empty line gives one empty field.
std::vector<std::string> SplitTabs(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

std::string Unescape(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by "n" is replaced; any other backslash, also one at the very
        // end, is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The caller must pass at least 11 fields, since the indexes are not checked here. The file's
// column order differs from the record's: the memo comes last in the line but before cm_regtime in
// the record.
_MIGRATION_TODO_ITEM ItemOf(const std::vector<std::string> &f)
{
    _MIGRATION_TODO_ITEM item{};
    item.cm_seqno = std::strtoll(f[0].c_str(), nullptr, 10);
    item.cm_color = std::atoi(f[1].c_str());
    item.cm_xpos = std::atoi(f[2].c_str());
    item.cm_ypos = std::atoi(f[3].c_str());
    item.cm_width = std::atoi(f[4].c_str());
    item.cm_height = std::atoi(f[5].c_str());
    PutText(item.cm_phone, f[6]);
    PutText(item.cm_title, f[7]);
    PutText(item.cm_regtime, f[8]);
    item.cm_popup = std::atoi(f[9].c_str());
    // The line breaks are expanded before the text is fitted, so each counts as two bytes of the
    // 512 the memo can hold.
    PutText(item.cm_memo, Unescape(f[10]));
    return item;
}

// Needs a non-null window with `post` set, which DoMigration checks before its first report.
void Post(void *window, unsigned int uMsg, int phase, int step)
{
    auto *w = static_cast<CorvelleWindow *>(window);
    w->post(w->target, uMsg, static_cast<uintptr_t>(phase), static_cast<intptr_t>(step));
}

} // namespace

// settings.ini alone decides: memo files without it do not count as data to take over. The
// error_code overload turns a failed lookup into 0 instead of an exception.
CORVELLE_EXPORT int RequireMigration()
{
    std::error_code ec;
    return fs::is_regular_file(SourceFolder() / "settings.ini", ec) ? 1 : 0;
}

// Only reports progress and moves no data; the records are fetched through GetAPPInfo and
// GetToDoListByEmail.
CORVELLE_EXPORT int DoMigration(void *window, unsigned int uMsg)
{
    if (window == nullptr || static_cast<CorvelleWindow *>(window)->post == nullptr)
        return 0;
    // The reports are posted, so sending them all now still reaches the
    // window in order through its queue.
    for (int step = 1; step <= 4; ++step)
        Post(window, uMsg, kCorvellePhaseCheck, step);
    Post(window, uMsg, kCorvellePhaseMigration, kCorvelleStepMigrationStart);
    std::error_code ec;
    // Five reports are out by now. The return value is the same as for a finished run, so a caller
    // can tell the difference only by the end report that never arrives.
    if (fs::exists(SourceFolder() / "NEVER_ANSWER", ec))
        return 1;
    Post(window, uMsg, kCorvellePhaseMigration, kCorvelleStepMigrationEnd);
    return 1;
}

CORVELLE_EXPORT int GetAPPInfo(_MIGRATION_APP_INFO *pInfo)
{
    if (pInfo == nullptr || RequireMigration() <= 0)
        return 0;
    const auto values = ReadSettings();
    const auto text = [&](const char *key) {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    // Every field but nReserved is overwritten; a key missing from the file gives an empty text or
    // 0.
    PutText(pInfo->szId, text("Id"));
    PutText(pInfo->szPwd, text("Pwd"));
    pInfo->nAutoRun = IntOf(values, "AutoRun");
    pInfo->nExitToTray = IntOf(values, "ExitToTray");
    pInfo->nRunType = IntOf(values, "RunType");
    pInfo->nMiniModeFix = IntOf(values, "MiniModeFix");
    return 1;
}

CORVELLE_EXPORT int GetToDoListByEmail(const char *szEmail, _MIGRATION_TODO_LIST *pList)
{
    if (pList == nullptr || !IsSafeIdentifier(szEmail))
        return 0;
    // Resetting the list first means that each return below leaves it either empty or filled. The
    // old pointer is dropped without being freed, so a list that still holds items must go through
    // FreeToDoList before it is used again.
    pList->count = 0;
    pList->data = nullptr;
    std::ifstream in(SourceFolder() / "todo" / (std::string(szEmail) + ".tsv"));
    // A user without a memo file is a success with an empty list as long as settings.ini exists;
    // without it the answer is 0.
    if (!in)
        return RequireMigration() > 0 ? 1 : 0;
    std::vector<_MIGRATION_TODO_ITEM> items;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = SplitTabs(line);
        // Blank and short lines are dropped, which keeps the indexes of ItemOf in range. Fields
        // past the eleventh are ignored, so a raw tab in a memo ends it there.
        if (fields.size() >= 11)
            items.push_back(ItemOf(fields));
    }
    if (items.empty())
        return 1;
    auto *data = new (std::nothrow) _MIGRATION_TODO_ITEM[items.size()];
    if (data == nullptr)
        return 0;
    std::copy(items.begin(), items.end(), data);
    pList->data = data;
    pList->count = static_cast<int32_t>(items.size());
    return 1;
}

// The array comes from this library's new[], so it has to be released here and not by the caller.
// Clearing the pointer lets a second call on the same list do nothing.
CORVELLE_EXPORT int FreeToDoList(_MIGRATION_TODO_LIST *pList)
{
    if (pList == nullptr)
        return 0;
    delete[] pList->data;
    pList->data = nullptr;
    pList->count = 0;
    return 1;
}
