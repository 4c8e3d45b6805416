// The floors read the backups the program writes: a file of CSV records in
// code page 949, enciphered by the program's own writer, deciphers whole and
// decodes into the records written, over records that mix every kind of
// field (Korean and ASCII texts, commas, quotes and line breaks inside
// quotes, empty fields), from an empty file to one of many pieces.
#include "backup_files.h"
#include "csv_records.h"

#include "CalderSettings.h"
#include "SeedOnFirstUse.h"
#include "TempFolder.h"
#include "UserDataCryptFile.h"
#include "cp949.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

// Each text tries something else: Korean, a comma with quotes, an empty field, a line break, plain
// ASCII and a long field.
const std::vector<std::string> kFields = {
    "홍길동", "Kim, \"Q\"", "", "줄\n바꿈", "abcDEF 123", "상담 메모 " + std::string(500, 'x'),
};

// The heading comes first, so n = 0 still gives one record. The three columns start at different
// texts (0, 1 and 3), so six rows put every text in every column; the row number added to the last
// column makes each row distinct.
Records MixedRecords(int n)
{
    Records records{{"이름", "전화", "메모"}};
    for (int i = 0; i < n; ++i)
        records.push_back({kFields[i % kFields.size()], kFields[(i + 1) % kFields.size()],
                           kFields[(i + 3) % kFields.size()] + std::to_string(i)});
    return records;
}

std::string CsvText(const Records &records)
{
    std::string text;
    for (const std::vector<std::string> &record : records) {
        for (size_t f = 0; f < record.size(); ++f) {
            std::string field = record[f];
            // Only a field with a comma, a quote or a line break is quoted, its inner quotes
            // doubled: Kim, "Q" is written "Kim, ""Q""". An empty field writes nothing between its
            // commas.
            if (field.find_first_of(",\"\n") != std::string::npos) {
                std::string quoted = "\"";
                for (const char c : field)
                    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                field = quoted + "\"";
            }
            text += (f == 0 ? "" : ",") + field;
        }
        text += "\r\n";
    }
    return text;
}

TEST(BackupFilesTest, WhatTheProgramEnciphersDecodesIntoItsRecords)
{
    TempFolder folder("backup_files_test");
    ASSERT_FALSE(folder.Path().empty());
    CDailyLog log("", "BackupFilesTest");
    UserDataFileOwner owner;
    owner.strUserId = "demo01";
    // This is 2^32 + 1, which does not fit in 32 bits: a key made from a number cut to 32 bits
    // would be made from 1 and would not match.
    owner.llMiSeqNo = 4294967297;
    owner.strCipherIdentifier = std::string(kDefaultCipherIdentifier);
    // The member's key as the program makes it.
    const std::string number = std::to_string(owner.llMiSeqNo);
    std::array<uint8_t, kSeedModuleSha1Bytes> digest{};
    // The digest is taken over the number's decimal digits as text, not over its bytes in memory.
    ASSERT_EQ(seed_module::Sha1(std::span(reinterpret_cast<const uint8_t *>(number.data()), number.size()), digest),
              0);
    // The key is the front of the digest, as many bytes as the owner's key holds. BackupKey below
    // makes its key separately, and the file deciphers only if the two agree.
    std::copy_n(digest.begin(), owner.key.size(), owner.key.begin());
    const std::vector<uint8_t> key = long_step_floors::BackupKey(kDefaultCipherIdentifier, owner.llMiSeqNo);
    // Zero rows leave the heading alone, seven go once round the six texts, and 3000 hold 1500 of
    // the long fields, more than 750,000 bytes.
    for (const int nRecords : {0, 1, 7, 3000}) {
        SCOPED_TRACE(nRecords);
        const Records records = MixedRecords(nRecords);
        const std::string plain = Utf8ToCp949(CsvText(records));
        const std::string plainPath = (folder.Path() / "plain.csv").string();
        const std::string encPath = (folder.Path() / "backup.enc").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is enciphered. Binary mode keeps the line ends as they are, which the byte comparison
        // below needs.
        std::ofstream(plainPath, std::ios::binary).write(plain.data(), static_cast<std::streamsize>(plain.size()));
        ASSERT_EQ(CryptFile_Enc(owner, plainPath, encPath, log), 0);
        std::ifstream in(encPath, std::ios::binary);
        const std::string enciphered((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string deciphered = long_step_floors::DecryptBackup(enciphered, key);
        // Compared before decoding, so a failure shows whether the cipher or the CSV reading went
        // wrong.
        EXPECT_EQ(deciphered, plain);
        EXPECT_EQ(long_step_floors::DecodeCsvCp949(deciphered), records);
    }
}

TEST(BackupFilesTest, RecordsSplitAsWritten)
{
    // The cases pin the edges: no text gives no records, a comma at a line's end opens one more
    // empty field, both line endings work, a quoted field may hold commas, doubled quotes and line
    // breaks, and the last record needs no line end.
    const struct {
        const char *text;
        Records records;
    } cases[] = {
        {"", {}},
        {"a,b\n", {{"a", "b"}}},
        {"a,b\r\nc,\r\n", {{"a", "b"}, {"c", ""}}},
        {"\"a,b\",\"c\"\"d\"\n\"e\nf\",g", {{"a,b", "c\"d"}, {"e\nf", "g"}}},
        {",,\n", {{"", "", ""}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(long_step_floors::SplitCsv(c.text), c.records) << c.text;
}

} // namespace
