// The records of a comma-separated file as the sheet reader and the imports
// take them: quoting, line breaks, the fields a record needs, a NUL in a
// field, and the bounds of one record, across the seams of the blocks the
// reader decodes too.
#include "CsvFileRecords.h"
#include "TempFolder.h"
#include "cp949.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

using Fields = std::vector<std::string>;

// The reader decodes the file in blocks of this size.
constexpr std::size_t kBlockBytes = 64 * 1024;

struct Step {
    CsvRecordRead result;
    Fields fields; // what Next leaves: the record, or nothing
};

bool Breach(CsvRecordRead result)
{
    return result == CsvRecordRead::FieldTooLong || result == CsvRecordRead::TooManyFields;
}

// Each case lists what Next gives, call by call. Unless the last call meets a
// bound (where the reading stops), the list runs to the end of the file:
// then no byte is left, and one more call gives no record.
TEST(CsvFileRecords, ReadsEachRecordByTheRules)
{
    const std::string nul(1, '\0');
    const std::string block(kBlockBytes, 'x');
    const std::string seam(kBlockBytes - 3, 'x');
    const std::string longField(1000, 'x');
    using R = CsvRecordRead;
    struct Case {
        const char *name;
        std::string text;
        int minFields;
        CsvRecordBounds bounds;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Quoting.
        {"doubled quote inside quotes", "a,\"say \"\"hi\"\"\",c\r\n", 3, {}, {{R::Record, {"a", "say \"hi\"", "c"}}}},
        {"only an opening and a closing quote", "a,\"\",c\r\n", 3, {}, {{R::Record, {"a", "", "c"}}}},
        {"quoted comma", "\"x,y\",z\r\n", 2, {}, {{R::Record, {"x,y", "z"}}}},
        {"quoted line breaks", "\"line1\r\nline2\",b\r\n", 2, {}, {{R::Record, {"line1\r\nline2", "b"}}}},
        {"quotes in the middle of a field", "ab\"c,d\"e", 1, {}, {{R::Record, {"abc,de"}}}},
        {"quoted commas, breaks and doubled quotes, then a quoted last field",
         "\"a,\"\"q\"\"\r\nb\",c\r\n\"last\"",
         2,
         {},
         {{R::Record, {"a,\"q\"\r\nb", "c"}}, {R::Record, {"last"}}}},
        {"closing quote as the last byte, however few fields", "a,\"b\"", 9, {}, {{R::Record, {"a", "b"}}}},
        // Line breaks and the fields a record needs.
        {"CR LF ends a record", "a,b\r\nc,d", 2, {}, {{R::Record, {"a", "b"}}, {R::Record, {"c", "d"}}}},
        {"LF alone ends a record", "a,b\nc,d\n", 2, {}, {{R::Record, {"a", "b"}}, {R::Record, {"c", "d"}}}},
        {"CR alone ends a record", "a,b\rc,d\r", 2, {}, {{R::Record, {"a", "b"}}, {R::Record, {"c", "d"}}}},
        {"LF LF counts as one end", "a\n\nb\n", 1, {}, {{R::Record, {"a"}}, {R::Record, {"b"}}}},
        {"more fields than the minimum", "a,b,c,d\r\n", 2, {}, {{R::Record, {"a", "b", "c", "d"}}}},
        {"empty fields", ",,\r\n", 3, {}, {{R::Record, {"", "", ""}}}},
        {"last record without a line break",
         "a,b,c\r\nd,e,f",
         3,
         {},
         {{R::Record, {"a", "b", "c"}}, {R::Record, {"d", "e", "f"}}}},
        {"a line break before the minimum stays in the field",
         "a,b,c,d,e\r\nf,g,h,i,j\r\n",
         9,
         {},
         {{R::Record, {"a", "b", "c", "d", "e\r\nf", "g", "h", "i", "j"}}}},
        {"line breaks inside an unfinished record",
         "a,b\nstill b,c\r\nd,e,f",
         3,
         {},
         {{R::Record, {"a", "b\nstill b", "c"}}, {R::Record, {"d", "e", "f"}}}},
        {"a file record by record",
         "1,kim,\"memo, with comma\"\r\n2,lee,\"two\r\nlines\"\n\n3,park,plain\r\n4,choi,last",
         3,
         {},
         {{R::Record, {"1", "kim", "memo, with comma"}},
          {R::Record, {"2", "lee", "two\r\nlines"}},
          {R::Record, {"3", "park", "plain"}},
          {R::Record, {"4", "choi", "last"}}}},
        // An unfinished last record is no record.
        {"short last record", "a,b,c\r\nd,e", 3, {}, {{R::Record, {"a", "b", "c"}}, {R::NoRecord, {}}}},
        {"short last record ending in a line break", "a,b\r\n", 3, {}, {{R::NoRecord, {}}}},
        {"quote still open at the end", "a,\"b,c\r\n", 2, {}, {{R::NoRecord, {}}}},
        {"opening quote as the last byte", "a,b,\"", 3, {}, {{R::NoRecord, {}}}},
        {"empty file", "", 2, {}, {}},
        // A NUL ends a field's text.
        {"a NUL ends a field's text",
         "ab" + nul + "cd,e\r\n\"f" + nul + "g\",h\r\n",
         2,
         {},
         {{R::Record, {"ab", "e"}}, {R::Record, {"f", "h"}}}},
        // The text as UTF-8, whatever the file's encoding.
        {"a UTF-8 byte-order mark is not text", "\xEF\xBB\xBF이름,메모\r\n", 2, {}, {{R::Record, {"이름", "메모"}}}},
        {"CP949 comes as UTF-8", Utf8ToCp949("홍길동,\"김, 철수\"\r\n"), 2, {}, {{R::Record, {"홍길동", "김, 철수"}}}},
        // The bounds of a record.
        {"a field of the bound's length",
         "abcd,e\r\nnext,x",
         2,
         {4, 8},
         {{R::Record, {"abcd", "e"}}, {R::Record, {"next", "x"}}}},
        {"an unquoted field one byte longer", "abcde,f\r\n" + longField, 2, {4, 8}, {{R::FieldTooLong, {}}}},
        {"a later field one byte longer", "abc,defgh,ij\r\nk,l,m\r\n", 3, {4, 10}, {{R::FieldTooLong, {}}}},
        {"a quoted field that never closes", "\"" + longField, 1, {4, 8}, {{R::FieldTooLong, {}}}},
        {"a quoted field past its bound", "\"abcdefgh\",i\r\n", 2, {4, 10}, {{R::FieldTooLong, {}}}},
        {"doubled quotes count as one byte each",
         "\"a\"\"b\"\"c\"\"\",x\r\n",
         2,
         {6, 8},
         {{R::Record, {"a\"b\"c\"", "x"}}}},
        {"doubled quotes one byte past the bound", "\"a\"\"b\"\"c\"\"\",x\r\n", 2, {5, 8}, {{R::FieldTooLong, {}}}},
        {"a line break kept before the minimum counts", "ab\r\ncd,e\r\n", 2, {4, 8}, {{R::FieldTooLong, {}}}},
        {"as many fields as the bound", "a,b,c\r\n", 1, {8, 3}, {{R::Record, {"a", "b", "c"}}}},
        {"one field more", "a,b,c,d\r\n", 1, {8, 3}, {{R::TooManyFields, {}}}},
        // The blocks' seams.
        {"fields across the block's seam",
         seam + ",\"" + seam + "\"\"\",z\r\n" + seam + "\r\n",
         3,
         {},
         {{R::Record, {seam, seam + "\"", "z"}}, {R::NoRecord, {}}}},
        {"a field of the bound's length across the seam",
         "a," + block + ",b\r\n",
         3,
         {kBlockBytes, 10},
         {{R::Record, {"a", block, "b"}}}},
        {"the byte past the bound the first of a block",
         "a," + block + ",b\r\n",
         3,
         {kBlockBytes - 2, 10},
         {{R::FieldTooLong, {}}}},
    };
    TempFolder folder;
    for (const Case &c : cases) {
        const fs::path file = folder.Path() / "records.csv";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        SpreadsheetLimits limits;
        limits.nMaxCellBytes = c.bounds.nMaxFieldBytes;
        limits.nMaxColumns = c.bounds.nMaxFields;
        CsvFileRecords records(limits);
        ASSERT_EQ(records.Open(file), CsvFileRecords::Opened::Ok) << c.name;
        for (std::size_t n = 0; n < c.steps.size(); ++n) {
            const Step &step = c.steps[n];
            EXPECT_FALSE(records.AtEnd()) << c.name << ", call " << n;
            Fields fields{"stale"};
            EXPECT_EQ(records.Next(c.minFields, fields), step.result) << c.name << ", call " << n;
            EXPECT_EQ(fields, step.fields) << c.name << ", call " << n;
        }
        if (!c.steps.empty() && Breach(c.steps.back().result))
            continue;
        EXPECT_TRUE(records.AtEnd()) << c.name;
        Fields fields{"stale"};
        EXPECT_EQ(records.Next(c.minFields, fields), CsvRecordRead::NoRecord) << c.name << ", after the end";
        EXPECT_EQ(fields, Fields{}) << c.name << ", after the end";
        EXPECT_FALSE(records.ReadFailed()) << c.name;
    }
}

} // namespace
