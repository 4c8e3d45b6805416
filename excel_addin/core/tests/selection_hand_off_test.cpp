/*
 * Drives SendSelectionToMain with fakes for the spreadsheet, the main program, the install path
 * and the starter, and checks what each of them saw. With the main program running, the selection
 * ends in a delivered record, a refusal or nothing to send, and the install path must stay unread.
 * Without it, the launcher road is taken and nothing is sent. A record that was sent is parsed
 * back, so the comparison is on its call type and numbers rather than on raw bytes.
 */
#include "ExtPhoneNumInfo.h"
#include "FakeSpreadsheet.h"
#include "SelectionHandOff.h"
#include "VerdellTexts.h"
#include "app_titles.h"

#include <gtest/gtest.h>

namespace {

struct FakeMainProgram : IMainProgramLink {
    bool bRunning = true;
    bool bTakesRecords = true;
    // Each message in order: 1048, or 1045 with its record.
    std::vector<unsigned long> sent;
    // Kept apart from sent, which also lists the messages that carry no record.
    std::vector<std::vector<std::uint8_t>> records;

    bool MainWindowExists() override { return bRunning; }
    bool SendShowNormal() override
    {
        sent.push_back(UM_EXTERNAL_SHOW_NORMAL);
        return true;
    }
    bool SendPhoneNumbers(std::span<const std::uint8_t> record) override
    {
        // Logged before the answer is given, so a record that is turned down still counts as sent.
        sent.push_back(UM_EXTERNAL_PHONE_NUMBERS);
        // The span does not own its bytes, so they are copied for the checks made after the call.
        records.emplace_back(record.begin(), record.end());
        return bTakesRecords;
    }
};

// Counting the reads shows whether the launcher road was entered, even though no path is ever
// found.
struct NoInstallPath : IInstallPathSource {
    int reads = 0;
    std::optional<std::string> InstallPath() override
    {
        ++reads;
        return std::nullopt;
    }
};

struct NeverStarts : IProgramStarter {
    bool Start(const std::string &) override { return false; }
};

// The count is passed separately from the rows and is not checked against them; callers give the
// number of cells.
FakeSelection Selection(long count, std::vector<std::vector<SelectionCell>> rows)
{
    FakeSelection selection;
    selection.count = count;
    selection.value = Rows(std::move(rows));
    return selection;
}

// The texts expected from NumberColumn's cells: first 0 and n 20000 run from 1000000000 to
// 1000019999.
std::vector<std::string> Numbered(long first, long n)
{
    std::vector<std::string> numbers;
    for (long i = 0; i < n; ++i)
        numbers.push_back(std::to_string(1000000000 + first + i));
    return numbers;
}

TEST(SendSelectionToMain, HandsTheSelectionOverOrSaysWhyNot)
{
    const unsigned long kShow = UM_EXTERNAL_SHOW_NORMAL;
    const unsigned long kNumbers = UM_EXTERNAL_PHONE_NUMBERS;
    struct Case {
        const char *name;
        int nCallType;
        std::optional<FakeSelection> selection;
        HandOffResult expected;
        std::vector<std::string> messages;
        std::vector<unsigned long> sent;
        std::vector<std::string> recordNumbers;
    };
    // Refusing to dial two numbers sends nothing, not even the show message, while a selection
    // without numbers still brings the main window up. The dialling limit counts numbers found,
    // not cells: three cells with one number among them go through. 20000 numbers pass silently;
    // one more brings the message, and the first 20000 are still sent.
    const Case cases[] = {
        {"two numbers to dial", kExtCallTypeDial, Selection(2, {{Num(1), Num(2)}}), HandOffResult::DialManyRefused,
         {kDialManyNumbersText}, {}, {}},
        {"one number among empty cells to dial", kExtCallTypeDial,
         Selection(3, {{Empty()}, {Text("010-2222-3333")}, {Empty()}}), HandOffResult::Delivered, {},
         {kShow, kNumbers}, {"01022223333"}},
        {"the same number twice for messages", kExtCallTypeMessage, Selection(2, {{Num(7)}, {Num(7)}}),
         HandOffResult::Delivered, {}, {kShow, kNumbers}, {"7", "7"}},
        {"dates and truth values only", kExtCallTypeMessage, Selection(2, {{Other(), Other()}}),
         HandOffResult::NothingSelected, {}, {kShow}, {}},
        {"an unreadable selection", kExtCallTypeMessage, std::nullopt, HandOffResult::NothingSelected, {}, {kShow},
         {}},
        {"20000 numbers exactly", kExtCallTypeMessage, NumberColumn(20000), HandOffResult::Delivered, {},
         {kShow, kNumbers}, Numbered(0, 20000)},
        {"20001 numbers are cut to the first 20000", kExtCallTypeMessage, NumberColumn(20001),
         HandOffResult::Delivered, {kTooManyNumbersText}, {kShow, kNumbers}, Numbered(0, 20000)},
    };
    // The fakes are made inside the loop, so no messages or records carry over from one case to
    // the next.
    for (const Case &c : cases) {
        FakeSpreadsheet host;
        host.selection = c.selection;
        FakeMainProgram main;
        NoInstallPath installPath;
        NeverStarts starter;
        EXPECT_EQ(SendSelectionToMain(c.nCallType, host, {main, installPath, starter}), c.expected) << c.name;
        EXPECT_EQ(host.messages, c.messages) << c.name;
        EXPECT_EQ(main.sent, c.sent) << c.name;
        // A running main program must keep the launcher road closed, whatever the selection holds.
        EXPECT_EQ(installPath.reads, 0) << c.name;
        if (c.recordNumbers.empty()) {
            EXPECT_TRUE(main.records.empty()) << c.name;
            // The checks below need a record, and this case must not have produced one.
            continue;
        }
        ASSERT_EQ(main.records.size(), 1u) << c.name;
        // The record's size is the same for one number as for 20000.
        ASSERT_EQ(main.records.front().size(), kExtPhoneNumInfoSize) << c.name;
        const auto info = ParseExtPhoneNumInfo(main.records.front());
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->nCallType, c.nCallType) << c.name;
        EXPECT_EQ(info->phoneNumbers, c.recordNumbers) << c.name;
    }
}

// The install path is read exactly once and gives nothing, so no login message may appear. The
// result is still LauncherRoad: it names the road taken, not a successful start.
TEST(SendSelectionToMain, WithoutAMainProgramTakesTheLauncherRoadOnly)
{
    FakeSpreadsheet host;
    host.selection = NumberColumn(1);
    FakeMainProgram main;
    main.bRunning = false;
    NoInstallPath installPath;
    NeverStarts starter;
    EXPECT_EQ(SendSelectionToMain(kExtCallTypeMessage, host, {main, installPath, starter}),
              HandOffResult::LauncherRoad);
    EXPECT_EQ(installPath.reads, 1);
    EXPECT_TRUE(main.sent.empty());
    EXPECT_TRUE(host.messages.empty());
}

// The main window is there and the selection is good; just the answer to the record is false. That
// answer alone has to turn Delivered into NotDelivered.
TEST(SendSelectionToMain, ARecordTheMainProgramDidNotTakeIsNotReportedAsDelivered)
{
    FakeSpreadsheet host;
    host.selection = NumberColumn(1);
    FakeMainProgram main;
    main.bTakesRecords = false;
    NoInstallPath installPath;
    NeverStarts starter;
    EXPECT_EQ(SendSelectionToMain(kExtCallTypeMessage, host, {main, installPath, starter}),
              HandOffResult::NotDelivered);
}

} // namespace
