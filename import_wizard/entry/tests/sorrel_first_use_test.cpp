// A program that opens the import wizard's library on first use (as Halvick
// does) starts without it and has it once the import first runs. The
// library lies beside this test, as it lies beside the program in the
// program folder.
#include "LoadedModules.h"
#include "SorrelLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportWizardOnFirstUse, OpensTheLibraryOnlyWhenTheImportFirstRuns)
{
    EXPECT_FALSE(IsLoaded(kSorrelLibraryFileName));

    const SorrelImportAddrbookFn entry = SorrelLibraryEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(IsLoaded(kSorrelLibraryFileName));
    EXPECT_EQ(SorrelLibraryEntry(), entry);
}

} // namespace
