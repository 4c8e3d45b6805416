// The registry roots the program uses, spelled as Windows spells them.
#pragma once

#include <optional>
#include <string_view>

enum class RegistryRoot { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

constexpr std::string_view RegistryRootName(RegistryRoot root)
{
    return root == RegistryRoot::HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// Case-insensitive, as Windows reads root names.
std::optional<RegistryRoot> ParseRegistryRootName(std::string_view name);
