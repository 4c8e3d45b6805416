// The registry file's contents: one section per root and key path,
//
//   [HKEY_CURRENT_USER\SOFTWARE\HV Halvick]
//   name=value
//
// Values are kept on one line: a backslash is written "\\", a line feed "\n",
// a carriage return "\r". Reading never fails: a line that cannot be read (no
// '=', a bad escape, a bad section header and everything under it) is
// skipped, and is gone the next time the file is written.
#pragma once

#include "RegistryRoot.h"

#include <string>
#include <string_view>
#include <vector>

class CRegistryIni {
public:
    static CRegistryIni Parse(std::string_view text);
    std::string Format() const;

    // keyPath must be normalised (NormalizeKeyPath) and valueName valid.
    const std::string *Find(RegistryRoot root, std::string_view keyPath, std::string_view valueName) const;
    // Creates the key when missing; an existing value keeps its name's spelling.
    void Set(RegistryRoot root, std::string_view keyPath, std::string_view valueName, std::string_view value);
    // False when there is no such value. The key stays, as on Windows.
    bool Erase(RegistryRoot root, std::string_view keyPath, std::string_view valueName);
    // True for a key that was written, or one with a subkey that was.
    bool HasKey(RegistryRoot root, std::string_view keyPath) const;

private:
    struct Value {
        std::string name;
        std::string value;
    };
    struct Key {
        RegistryRoot root;
        std::string path;
        std::vector<Value> values;
    };

    template <class Keys>
    static auto FindKeyIn(Keys &keys, RegistryRoot root, std::string_view keyPath) -> decltype(keys.data());
    Key *FindKey(RegistryRoot root, std::string_view keyPath);
    const Key *FindKey(RegistryRoot root, std::string_view keyPath) const;
    Key &FindOrAddKey(RegistryRoot root, std::string_view keyPath);

    std::vector<Key> m_keys;
};
