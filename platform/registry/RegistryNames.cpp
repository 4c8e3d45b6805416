/*
 * Decides which key paths and value names fit the registry file's line format and compares them
 * without regard to ASCII case. Callers normalise a path first; the comparisons do no trimming of
 * their own.
 */
#include "RegistryNames.h"

namespace {
char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsControl(char c)
{
    // Without the cast, bytes from 0x80 up could be negative where char is signed, and UTF-8 text
    // would count as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}
} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

bool NormalizeKeyPath(std::string_view keyPath, std::string &out)
{
    while (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    while (!keyPath.empty() && keyPath.back() == '\\')
        keyPath.remove_suffix(1);
    if (keyPath.empty() || keyPath.find("\\\\") != std::string_view::npos)
        return false;
    for (const char c : keyPath) {
        if (IsControl(c))
            return false;
    }
    out.assign(keyPath);
    return true;
}

bool IsKeyOrSubkeyOf(std::string_view key, std::string_view parent)
{
    if (key.size() == parent.size())
        return EqualsNoCase(key, parent);
    // The backslash must stand right after the parent's text: "SOFTWARE\HV Halvick" has a space at
    // index 11, so it is not below "SOFTWARE\HV".
    return key.size() > parent.size() && key[parent.size()] == '\\' &&
           EqualsNoCase(key.substr(0, parent.size()), parent);
}

bool IsValidValueName(std::string_view name)
{
    if (!name.empty() && (name.front() == '[' || name.front() == ';' || name.front() == '#'))
        return false;
    for (const char c : name) {
        if (c == '=' || IsControl(c))
            return false;
    }
    return true;
}
