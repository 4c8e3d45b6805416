// A program that opens the import wizard's library on first use (as Halvick
// does) starts without it and has it once the import first runs. The
// library lies beside this test, as it lies beside the program in the
// program folder.
#include "SorrelLibrary.h"

#include <gtest/gtest.h>

#include <link.h>

#include <string>

namespace {

bool IsLoaded(const std::string &namePart)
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

TEST(ImportWizardOnFirstUse, OpensTheLibraryOnlyWhenTheImportFirstRuns)
{
    EXPECT_FALSE(IsLoaded(kSorrelLibraryFileName));

    const SorrelImportAddrbookFn entry = SorrelLibraryEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(IsLoaded(kSorrelLibraryFileName));
    EXPECT_EQ(SorrelLibraryEntry(), entry);
}

} // namespace
