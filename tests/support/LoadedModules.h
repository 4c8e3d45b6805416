// Whether the test process has a shared object mapped, for tests that show a
// module is opened only when first used.
#pragma once

#include <link.h>

#include <string>

// True when the file name of a loaded object contains namePart.
inline bool IsLoaded(const std::string &namePart)
{
    struct Search {
        const std::string *part;
        bool found;
    } search{&namePart, false};
    ::dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            if (info->dlpi_name != nullptr && std::string(info->dlpi_name).find(*s->part) != std::string::npos)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}
