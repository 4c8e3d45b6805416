/*
 * Checks the fixed-size phone number record and the way it is framed and addressed between
 * processes. Records are built with BuildExtPhoneNumInfo, changed in place where a test needs a
 * bad one, and then given to ParseExtPhoneNumInfo and IsValidCopyDataRecord, which must agree on
 * refusing them. A record is an 8-byte header, call type then count, followed by 20000 entries of
 * 14 bytes, which makes 280008 bytes however few numbers it carries. The last tests cover the
 * frame header, the endpoint name made from a window title, and which peers are accepted.
 */
#include "CopyDataRecords.h"
#include "CopyDataWire.h"
#include "ExtPhoneNumInfo.h"
#include "app_titles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// For input the builder must accept: value() throws when it refuses, so the test fails here and
// does not go on with an empty record.
Bytes Record(int nCallType, const std::vector<std::string> &numbers)
{
    return BuildExtPhoneNumInfo(nCallType, numbers).value();
}

// Offset 0 is the call type and offset 4 the count. memcpy avoids any demand on the alignment of
// the byte buffer.
void PutInt32(Bytes &bytes, std::size_t offset, std::int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4); // the test runs on little-endian machines
}

// Writes over the start of entry k, so entry 1 begins at 8 + 14 = 22. Only the bytes of the field
// change: no terminator is added, and what the entry held beyond them stays. The field must not be
// longer than 14 bytes or it runs into the next entry.
void PutEntry(Bytes &bytes, std::size_t k, const std::string &field)
{
    std::memcpy(bytes.data() + kExtPhoneNumInfoHeaderSize + k * kExtPhoneNumEntrySize, field.data(), field.size());
}

TEST(ExtPhoneNumInfo, ParsesWellFormedRecords)
{
    struct Case {
        const char *what;
        Bytes bytes;
        int nCallType;
        std::vector<std::string> numbers;
    };
    // The builder refuses an empty number, so the empty entry is made by hand. One NUL over the
    // "2" is enough, as the rest of that entry is zero already; the parser keeps the gap as an
    // empty string, so later numbers hold their positions.
    Bytes withEmptyEntry = Record(kExtCallTypeMessage, {"1", "2", "3"});
    PutEntry(withEmptyEntry, 1, std::string(1, '\0'));
    // Thirteen digits are the longest number: with the terminator they fill the 14 bytes of an
    // entry.
    const std::vector<std::string> full(kExtPhoneNumEntries, "0101234567890");
    const Case cases[] = {
        {"one number to dial", Record(kExtCallTypeDial, {"01012345678"}), kExtCallTypeDial, {"01012345678"}},
        {"recipients",
         Record(kExtCallTypeMessage, {"0212345678", "8210123456789", "1"}),
         kExtCallTypeMessage,
         {"0212345678", "8210123456789", "1"}},
        {"an empty entry within the count", withEmptyEntry, kExtCallTypeMessage, {"1", "", "3"}},
        {"every entry in use", Record(kExtCallTypeMessage, full), kExtCallTypeMessage, full},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ExtPhoneNumbers> parsed = ParseExtPhoneNumInfo(c.bytes);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->nCallType, c.nCallType);
        EXPECT_EQ(parsed->phoneNumbers, c.numbers);
    }
}

TEST(ExtPhoneNumInfo, RefusesMalformedRecords)
{
    struct Case {
        const char *what;
        std::function<void(Bytes &)> spoil;
    };
    // Each change breaks one rule of a record that was valid with two numbers. Entries 0 and 1 are
    // in use, so a digit in entry 2 or in the last one lies beyond the count and must be refused,
    // not ignored.
    const Case cases[] = {
        {"one byte short", [](Bytes &b) { b.pop_back(); }},
        {"one byte long", [](Bytes &b) { b.push_back(0); }},
        {"empty", [](Bytes &b) { b.clear(); }},
        {"call type 0", [](Bytes &b) { PutInt32(b, 0, 0); }},
        {"call type 3", [](Bytes &b) { PutInt32(b, 0, 3); }},
        {"call type -1", [](Bytes &b) { PutInt32(b, 0, -1); }},
        {"count 0", [](Bytes &b) { PutInt32(b, 4, 0); }},
        {"count -1", [](Bytes &b) { PutInt32(b, 4, -1); }},
        {"count 20001", [](Bytes &b) { PutInt32(b, 4, 20001); }},
        {"a letter", [](Bytes &b) { PutEntry(b, 0, "0101234567a"); }},
        {"a hyphen", [](Bytes &b) { PutEntry(b, 1, "010-1234"); }},
        {"a byte above ASCII", [](Bytes &b) { PutEntry(b, 1, "01\xB0"); }},
        {"fourteen digits, no terminator", [](Bytes &b) { PutEntry(b, 0, "01234567890123"); }},
        {"digits after the terminator",
         [](Bytes &b) {
             // The literal is in two parts because "\045" in one would be read as a single octal
             // escape. The length 6 keeps the NUL and the two digits behind it.
             PutEntry(b, 0,
                      std::string("123\0"
                                  "45",
                                  6));
         }},
        {"an entry beyond the count", [](Bytes &b) { PutEntry(b, 2, "5"); }},
        {"the last entry in use beyond the count", [](Bytes &b) { PutEntry(b, kExtPhoneNumEntries - 1, "5"); }},
        {"dialling an empty first entry",
         [](Bytes &b) {
             PutInt32(b, 0, kExtCallTypeDial);
             // The entire entry is zeroed; a single NUL at its start would leave digits after the
             // terminator, and the record would be refused for that instead.
             PutEntry(b, 0, std::string(kExtPhoneNumEntrySize, '\0'));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so no damage carries over and only the change named can
        // cause the refusal.
        Bytes bytes = Record(kExtCallTypeMessage, {"01012345678", "0212345678"});
        c.spoil(bytes);
        EXPECT_EQ(ParseExtPhoneNumInfo(bytes), std::nullopt);
        EXPECT_FALSE(IsValidCopyDataRecord(UM_EXTERNAL_PHONE_NUMBERS, bytes));
    }
}

TEST(ExtPhoneNumInfo, BuildsTheDesignedLayout)
{
    const Bytes bytes = Record(kExtCallTypeMessage, {"010", "1234567890123"});
    ASSERT_EQ(bytes.size(), 280008u);
    const Bytes head(bytes.begin(), bytes.begin() + 8);
    // Both numbers are little-endian 32-bit values: call type 2 for a message, then a count of 2.
    EXPECT_EQ(head, (Bytes{2, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data()) + 8, 14),
              std::string("010", 3) + std::string(11, '\0'));
    // The second entry starts at 22 and its 13 digits leave exactly one byte for the terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data()) + 22, 14),
              "1234567890123" + std::string(1, '\0'));
    // Unused entries must be zero, since the parser refuses data beyond the count. ASSERT stops at
    // the first wrong byte, where EXPECT could print hundreds of thousands of failures.
    for (std::size_t i = 36; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
}

TEST(ExtPhoneNumInfo, BuildRefusesWhatTheRecordCannotCarry)
{
    struct Case {
        const char *what;
        int nCallType;
        std::vector<std::string> numbers;
    };
    // The builder is stricter than the parser on one point: it takes no empty number anywhere,
    // while the parser lets one pass within the count of a message.
    const Case cases[] = {
        {"unknown call type", 3, {"1"}},
        {"no number", kExtCallTypeMessage, {}},
        {"too many numbers", kExtCallTypeMessage, std::vector<std::string>(kExtPhoneNumEntries + 1, "1")},
        {"an empty number", kExtCallTypeMessage, {"1", ""}},
        {"fourteen digits", kExtCallTypeMessage, {"01234567890123"}},
        {"not digits", kExtCallTypeMessage, {"010-1234"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildExtPhoneNumInfo(c.nCallType, c.numbers), std::nullopt) << c.what;
}

TEST(CopyDataRecords, OnlyTheTwoRecordsInTheirExactSize)
{
    struct Case {
        const char *what;
        unsigned long dwData;
        Bytes bytes;
        bool valid;
    };
    // The size must match exactly in both directions: a record meant to be empty may not carry
    // even one byte, and 280000 bytes are 8 too few.
    const Case cases[] = {
        {"show yourself", UM_EXTERNAL_SHOW_NORMAL, {}, true},
        {"show yourself with data", UM_EXTERNAL_SHOW_NORMAL, {0}, false},
        {"phone numbers", UM_EXTERNAL_PHONE_NUMBERS, Record(kExtCallTypeDial, {"114"}), true},
        {"phone numbers cut short", UM_EXTERNAL_PHONE_NUMBERS, Bytes(280000, 0), false},
        {"another number", 1000, {}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidCopyDataRecord(c.dwData, c.bytes), c.valid) << c.what;
    EXPECT_EQ(CopyDataRecordSize(UM_EXTERNAL_SHOW_NORMAL), 0u);
    EXPECT_EQ(CopyDataRecordSize(UM_EXTERNAL_PHONE_NUMBERS), 280008u);
    // An unknown number gives no size at all, which keeps it apart from the known record whose
    // size is 0.
    EXPECT_EQ(CopyDataRecordSize(1000), std::nullopt);
}

TEST(CopyDataWire, FrameHeadersRoundTripAndForeignBytesAreRefused)
{
    const copydata::FrameHeader header{UM_EXTERNAL_PHONE_NUMBERS, 280008};
    auto bytes = copydata::EncodeFrameHeader(header);
    const std::optional<copydata::FrameHeader> decoded = copydata::DecodeFrameHeader(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->dwData, header.dwData);
    EXPECT_EQ(decoded->length, header.length);
    // One wrong byte at the very start is enough for the decoder to refuse the whole header.
    bytes[0] = 'X';
    EXPECT_EQ(copydata::DecodeFrameHeader(bytes), std::nullopt);
}

TEST(CopyDataWire, EndpointNamesAreStableHashesOfTheTitle)
{
    EXPECT_EQ(copydata::TitleEndpointName("a"), "copydata-af63dc4c8601ec8c"); // FNV-1a 64 of "a"
    EXPECT_EQ(copydata::TitleEndpointName(""), std::nullopt);
    const std::optional<std::string> main = copydata::TitleEndpointName(kMainWindowTitle);
    const std::optional<std::string> old = copydata::TitleEndpointName("하늘창 - 메인 프로그램.");
    ASSERT_TRUE(main && old);
    // The 9 characters of "copydata-" and 16 hex digits of a 64-bit hash, whatever the length of
    // the title. Both sides can therefore work out the same name from the title alone.
    EXPECT_EQ(main->size(), 25u);
    EXPECT_NE(*main, *old);
    EXPECT_EQ(copydata::TitleEndpointName(kMainWindowTitle), main);
}

TEST(CopyDataWire, OnlyPeersOfTheSameUserAreTaken)
{
    struct Case {
        uid_t peer;
        uid_t self;
        bool taken;
    };
    // Only equal user ids pass, and root is no exception either way: a peer with id 0 is refused
    // by user 1000, and root itself refuses 65534.
    const Case cases[] = {{1000, 1000, true}, {1001, 1000, false}, {0, 1000, false}, {65534, 0, false}, {0, 0, true}};
    for (const Case &c : cases) {
        // The process id is the test's own in each case and the group follows the user id, so the
        // outcome turns on the user ids in the table.
        const ucred peer{::getpid(), c.peer, c.peer};
        EXPECT_EQ(copydata::IsSameUserPeer(peer, c.self), c.taken) << c.peer << " " << c.self;
    }
}

} // namespace
