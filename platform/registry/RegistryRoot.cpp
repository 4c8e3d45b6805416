/*
 * Finds a root by comparing the text with each root's own name, so reading and writing agree.
 */
#include "RegistryRoot.h"

#include "RegistryNames.h"

std::optional<RegistryRoot> ParseRegistryRootName(std::string_view name)
{
    for (const RegistryRoot root : {RegistryRoot::HKEY_CURRENT_USER, RegistryRoot::HKEY_LOCAL_MACHINE}) {
        if (EqualsNoCase(name, RegistryRootName(root)))
            return root;
    }
    return std::nullopt;
}
