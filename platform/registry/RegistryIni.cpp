/*
 * Turns the registry file's text into a list of keys with their values and back again. Parse
 * splits the text into lines and files each readable value under the section header above it;
 * Format writes the list out in the order in which keys and values were first added. Lookups are
 * linear scans that ignore ASCII case, and both parsing and Set go through FindOrAddKey, so a key
 * appears once however its spelling varies. The lookups take paths as given, so callers must
 * normalise them first.
 */
#include "RegistryIni.h"

#include "RegistryNames.h"

#include <algorithm>
#include <optional>

namespace {

// The backslash itself must be escaped too, or a value holding a backslash followed by the letter
// n would come back as a line feed. A value of "a", line feed, "b" is written as a\nb on one line.
std::string EscapeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::optional<std::string> UnescapeValue(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the whole value is refused rather
        // than shortened.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

struct SectionName {
    RegistryRoot root;
    std::string path;
};

std::optional<SectionName> ParseSectionHeader(std::string_view line)
{
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    const std::string_view inner = line.substr(1, line.size() - 2);
    // Only the first backslash separates root from path: [HKEY_CURRENT_USER\SOFTWARE\X] gives the
    // root HKEY_CURRENT_USER and the path SOFTWARE\X.
    const size_t slash = inner.find('\\');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto root = ParseRegistryRootName(inner.substr(0, slash));
    SectionName name{RegistryRoot::HKEY_CURRENT_USER, {}};
    // The path gets the same normalising as paths from callers, so a hand-edited header with a
    // trailing backslash still names the same key.
    if (!root || !NormalizeKeyPath(inner.substr(slash + 1), name.path))
        return std::nullopt;
    name.root = *root;
    return name;
}

} // namespace

CRegistryIni CRegistryIni::Parse(std::string_view text)
{
    CRegistryIni ini;
    constexpr size_t kNoKey = static_cast<size_t>(-1);
    size_t current = kNoKey; // index into m_keys; a pointer would not survive growth
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; the rest is then consumed whole, since end + 1
        // would wrap round to 0 and the loop would never finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') // the file was edited on Windows
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const auto section = ParseSectionHeader(line);
            // Lines under an unreadable header belong to no known key.
            current = kNoKey;
            if (section) {
                const Key &key = ini.FindOrAddKey(section->root, section->path);
                // The reference is turned into an index at once, as the next new section may move
                // the vector's elements.
                current = static_cast<size_t>(&key - ini.m_keys.data());
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (current == kNoKey || eq == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, eq);
        // The split is at the first '=', so a value may hold more of them: "Equals=a=b" gives the
        // value "a=b".
        const auto value = UnescapeValue(line.substr(eq + 1));
        if (!IsValidValueName(name) || !value)
            continue;
        // A later line for the same name wins, as it would have been written later.
        std::vector<Value> &values = ini.m_keys[current].values;
        const auto it =
            std::find_if(values.begin(), values.end(), [&](const Value &v) { return EqualsNoCase(v.name, name); });
        if (it != values.end())
            it->value = *value;
        else
            values.push_back({std::string(name), *value});
    }
    return ini;
}

std::string CRegistryIni::Format() const
{
    std::string out;
    for (const Key &key : m_keys) {
        // A blank line goes between sections, but not before the first.
        if (!out.empty())
            out += '\n';
        out += '[';
        out += RegistryRootName(key.root);
        out += '\\';
        out += key.path;
        out += "]\n";
        for (const Value &v : key.values) {
            out += v.name;
            out += '=';
            out += EscapeValue(v.value);
            out += '\n';
        }
    }
    return out;
}

// The pointer leads into this object's own storage, so use or copy the text before the next Set or
// Erase.
const std::string *CRegistryIni::Find(RegistryRoot root, std::string_view keyPath, std::string_view valueName) const
{
    const Key *key = FindKey(root, keyPath);
    if (!key)
        return nullptr;
    for (const Value &v : key->values) {
        if (EqualsNoCase(v.name, valueName))
            return &v.value;
    }
    return nullptr;
}

void CRegistryIni::Set(RegistryRoot root, std::string_view keyPath, std::string_view valueName, std::string_view value)
{
    Key &key = FindOrAddKey(root, keyPath);
    for (Value &v : key.values) {
        if (EqualsNoCase(v.name, valueName)) {
            v.value.assign(value);
            return;
        }
    }
    key.values.push_back({std::string(valueName), std::string(value)});
}

bool CRegistryIni::Erase(RegistryRoot root, std::string_view keyPath, std::string_view valueName)
{
    Key *key = FindKey(root, keyPath);
    if (!key)
        return false;
    const auto it = std::find_if(key->values.begin(), key->values.end(),
                                 [&](const Value &v) { return EqualsNoCase(v.name, valueName); });
    if (it == key->values.end())
        return false;
    // Only the value goes. Format still writes the bare section header, and Parse makes a key from
    // a header alone, so the empty key survives a save and reload.
    key->values.erase(it);
    return true;
}

bool CRegistryIni::HasKey(RegistryRoot root, std::string_view keyPath) const
{
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [&](const Key &k) { return k.root == root && IsKeyOrSubkeyOf(k.path, keyPath); });
}

// One search serves both the const and the non-const FindKey: the return type follows keys.data(),
// so a const list gives a const pointer.
template <class Keys>
auto CRegistryIni::FindKeyIn(Keys &keys, RegistryRoot root, std::string_view keyPath) -> decltype(keys.data())
{
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [&](const Key &k) { return k.root == root && EqualsNoCase(k.path, keyPath); });
    return it == keys.end() ? nullptr : &*it;
}

CRegistryIni::Key *CRegistryIni::FindKey(RegistryRoot root, std::string_view keyPath)
{
    return FindKeyIn(m_keys, root, keyPath);
}

const CRegistryIni::Key *CRegistryIni::FindKey(RegistryRoot root, std::string_view keyPath) const
{
    return FindKeyIn(m_keys, root, keyPath);
}

CRegistryIni::Key &CRegistryIni::FindOrAddKey(RegistryRoot root, std::string_view keyPath)
{
    if (Key *key = FindKey(root, keyPath))
        return *key;
    m_keys.push_back({root, std::string(keyPath), {}});
    // The reference holds only until another key is added, as growth may move the elements.
    return m_keys.back();
}
