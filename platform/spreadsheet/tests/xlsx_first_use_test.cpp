// A program that opens the workbook module on first use (as the main program
// does): neither the module nor the workbook and cipher libraries are loaded
// before the first export to a workbook; the first one opens them and writes
// a workbook that reads back equal.
#include "LoadedModules.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(XlsxOnFirstUse, OpensTheModuleAtTheFirstWorkbookExport)
{
    for (const char *library : {"libHalvickXlsx.so", "libxlsxwriter.so", "libcrypto.so"})
        EXPECT_FALSE(IsLoaded(library)) << library;

    TempFolder folder;
    const SheetTable table{"Sheet1", {"이름", "전화번호"}, {{"홍길동", "01012345678"}}, {}};
    std::string error;
    ASSERT_TRUE(WriteCsvCp949(folder.Path() / "a.csv", table, &error)) << error;
    EXPECT_FALSE(IsLoaded("libHalvickXlsx.so")) << "a CSV export needs no workbook library";

    ASSERT_TRUE(WriteXlsx(folder.Path() / "a.xlsx", table, &error)) << error;
    EXPECT_TRUE(IsLoaded("libxlsxwriter.so"));
    const SpreadsheetRows read = ReadSpreadsheet(folder.Path() / "a.xlsx");
    ASSERT_TRUE(read.Ok()) << read.strError;
    const std::vector<std::vector<std::string>> expected{table.headers, table.rows[0]};
    EXPECT_EQ(read.rows, expected);
}

} // namespace
