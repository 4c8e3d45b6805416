/*
 * Checks the rules applied before and after a message is sent: which numbers are valid, which line
 * sends, which kind the text makes it, what may be logged, how long to wait for results, and which
 * reserve times and signatures are offered. The functions get their input as arguments, the
 * current time included, so the results do not hang on the day of the run. Only the pending
 * results keep state between calls, and there the order of the calls is part of the test.
 */
#include "pending_send_results.h"
#include "reserve_time.h"
#include "send_validation.h"
#include "signature_list.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(SendRules, RecipientChecks)
{
    using O = RecipientCheck::Outcome;
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        O outcome;
        std::vector<std::string> valid;
        int invalid;
        std::string textPart;
    };
    // Dashes are dropped before digits are counted, and fewer than 8 make a number invalid. A
    // leading 00 ends the check at once: the valid first row is not reported and the text names
    // the row counted from 1. Short numbers lead to a question if a valid one remains, and to
    // NoValid if none does.
    const Case cases[] = {
        {"all valid, digits only", {"010-1234-5678", "0212345678"}, O::Ok, {"01012345678", "0212345678"}, 0, ""},
        {"00 in the second row stops", {"01012345678", "0012345678", "0311112222", "0299998888"}, O::StartsWith00,
         {}, 0, "2 번째 0012345678 번호."},
        {"short ones dropped after asking", {"1234567", "01012345678"}, O::AskInvalid, {"01012345678"}, 1,
         "1 개의 유효하지 않은 전화번호(전화번호 8자 미만)가 있습니다\n\n유효하지 않은 전화번호를 제외한 1 개"},
        {"no rows", {}, O::NoRows, {}, 0, "수신 전화번호가 없습니다."},
        {"only short ones", {"010", "1234567"}, O::NoValid, {}, 2, "유효한 수신 전화번호(8자 이상인 전화번호)가 없습니다."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RecipientCheck check = CheckRecipientNumbers(c.rows);
        EXPECT_EQ(check.outcome, c.outcome);
        EXPECT_EQ(check.valid, c.valid);
        EXPECT_EQ(check.nInvalid, c.invalid);
        // Looks for a part of the text only; the empty part of the first case is found in whatever
        // text comes back.
        EXPECT_NE(RecipientCheckText(check).find(c.textPart), std::string::npos);
    }
}

TEST(SendRules, SendingLineIsTheFirstPermitted)
{
    CUserPhone_Info_DataList lines;
    // The first pair spells out its type so that the braces after it can be read as pairs too. The
    // line without permission comes first, so taking simply the first line would fail.
    for (auto [user, permit] : {std::pair{"0211110000", 0}, {"0222220000", 1}, {"0233330000", 1}}) {
        auto line = std::make_unique<CUserPhone_Info_Data>();
        line->strUserPhone = user;
        line->nPermitSmsSend = permit;
        lines.m_listData.push_back(std::move(line));
    }
    ASSERT_NE(SendingLine(lines), nullptr);
    EXPECT_EQ(SendingLine(lines)->strUserPhone, "0222220000");
    // With no permitted line left the result is null, which a caller has to check before using it.
    for (auto &line : lines.m_listData)
        line->nPermitSmsSend = 0;
    EXPECT_EQ(SendingLine(lines), nullptr);
}

TEST(SendRules, KindsOfSendAndReservedEdits)
{
    const std::string eighty(80, 'a');
    EXPECT_EQ(SendKind(eighty, 0), MessageKind::Sms);
    // 80 bytes of text, 1 for the break and 5 of signature make 86, so the signature counts
    // towards the kind. The tests fix 80 as Sms and 86 as Lms, not the exact limit between them.
    EXPECT_EQ(SendKind(BuildSendText(eighty, "abcde", true), 0), MessageKind::Lms) << "86 bytes with the break";
    EXPECT_EQ(SendKind("hi", 2), MessageKind::Mms);
    // The first argument is the kind the reserved message had, 1 for SMS and 2 for LMS. A text
    // comes back only when the new length changes that kind; otherwise it is empty.
    EXPECT_EQ(ReserveKindChangeText(1, std::string(90, 'a')), kReserveSmsToLmsText);
    EXPECT_EQ(ReserveKindChangeText(2, "short"), kReserveLmsToSmsText);
    EXPECT_EQ(ReserveKindChangeText(1, "short"), "");
    EXPECT_EQ(ReserveKindChangeText(2, std::string(90, 'a')), "");
}

TEST(SendRules, LogsNeverCarryWholeTextsOrNumbers)
{
    // Bytes are counted, not characters: four Korean letters of 3 bytes in UTF-8 and one space
    // make 13.
    EXPECT_EQ(LogMessageText("비밀 내용"), "(13 bytes)");
    EXPECT_EQ(LogNumber("01012345678").find("12345678"), std::string::npos);
}

TEST(SendRules, PendingResultsTimer)
{
    CPendingSendResults pending;
    // The period is 8000 plus 10 for each message: 20 give 8200. The second send gets 8050 from
    // its own 5, not 8250 from all 25, although the pending count adds up.
    EXPECT_EQ(pending.OnSent(20), 8200);
    EXPECT_EQ(pending.Pending(), 20);
    EXPECT_EQ(pending.OnSent(5), 8050) << "a second send restarts with its own period";
    // Taking hands over the whole sum and resets it, so the same results cannot be taken twice.
    EXPECT_EQ(pending.TakePending(), 25);
    EXPECT_EQ(pending.TakePending(), 0);
    pending.OnSent(3);
    pending.Drop();
    EXPECT_EQ(pending.Pending(), 0);
}

// Takes local time with ordinary year and month numbers; std::tm counts years from 1900 and months
// from 0.
std::chrono::system_clock::time_point Local(int y, int mo, int d, int h, int mi, int s = 0)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Lets mktime decide whether summer time applies on that date; a fixed 0 could shift the hour
    // in some zones.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

TEST(ReserveTime, Proposals)
{
    struct Case {
        const char *name;
        std::chrono::system_clock::time_point now;
        std::string kept;
        ReserveDate date;
        int hour, minute;
    };
    // Without a kept time the proposal is now plus five minutes, seconds dropped: 23:58:30 on the
    // last of December gives 00:03 in the next year. A readable kept time is used unchanged, and a
    // damaged one counts as none.
    const Case cases[] = {
        {"23:57 proposes the next day 00:02", Local(2026, 12, 13, 23, 57), "", {2026, 12, 14}, 0, 2},
        {"new year's eve", Local(2026, 12, 31, 23, 58, 30), "", {2027, 1, 1}, 0, 3},
        {"kept time of an edit", Local(2024, 5, 1, 9, 0), "2024-05-03 14:30:00", {2024, 5, 3}, 14, 30},
        {"damaged kept time proposes anew", Local(2026, 3, 1, 10, 0), "2024-05-x3", {2026, 3, 1}, 10, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReserveProposal p = ProposeReserveTime(c.now, c.kept);
        EXPECT_EQ(p.date, c.date);
        EXPECT_EQ(p.hour, c.hour);
        EXPECT_EQ(p.minute, c.minute);
    }
    // The days on offer run from today to the same date a year later, both ends named.
    const ReserveProposal range = ProposeReserveTime(Local(2026, 12, 13, 10, 0), "");
    EXPECT_EQ(range.first, (ReserveDate{2026, 12, 13}));
    EXPECT_EQ(range.last, (ReserveDate{2027, 12, 13}));
}

TEST(ReserveTime, ChosenTimeChecks)
{
    const auto now = Local(2026, 12, 13, 14, 30, 20);
    struct Case {
        const char *name;
        ReserveDate date;
        std::string hour, minute;
        int code;
        std::string text;
    };
    // Code 0 comes with the time as year, month, day, hour and minute, padded to two digits: 7 and
    // 5 become 0705. -1 is an hour or minute that is empty or out of range, -2 a time gone by,
    // both with empty text. 14:30 is past because now is 14:30:20.
    const Case cases[] = {
        {"the current minute is past", {2026, 12, 13}, "14", "30", -2, ""},
        {"the next minute", {2026, 12, 13}, "14", "31", 0, "202612131431"},
        {"typed 7 is 07", {2026, 12, 14}, "7", "5", 0, "202612140705"},
        {"hour 25", {2026, 12, 14}, "25", "00", -1, ""},
        {"minute 60", {2026, 12, 14}, "10", "60", -1, ""},
        {"empty hour", {2026, 12, 14}, "", "00", -1, ""},
        {"yesterday", {2026, 12, 12}, "23", "59", -2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReserveTimeResult r = MakeReserveDateTime(now, c.date, c.hour, c.minute);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.text, c.text);
    }
    EXPECT_EQ(ReserveSummaryText(std::string(100, 'a'), 3), "LMS 총 3건");
    EXPECT_EQ(ReserveSummaryText("hi", 1), "SMS 총 1건");
}

TEST(SendRules, SignatureEntries)
{
    // The prompt is entry 0 even when nothing is stored, and "(null)" counts as nothing. Stored
    // entries therefore start at 1, which is where the one cut to 80 bytes is read below.
    EXPECT_EQ(SignatureEntries("(null)"), std::vector<std::string>{kSignaturePrompt});
    EXPECT_EQ(SignatureEntries(" 감사합니다 ;;HV;"), (std::vector<std::string>{kSignaturePrompt, "감사합니다", "HV"}));
    EXPECT_EQ(SignatureEntries(std::string(100, 'x'))[1].size(), 80u);
    // The second argument is the number of entries: with 3 the valid indices are 0 to 2, and 3 or
    // -1 falls back to the prompt at 0.
    EXPECT_EQ(SignatureIndex(2, 3), 2);
    EXPECT_EQ(SignatureIndex(3, 3), 0);
    EXPECT_EQ(SignatureIndex(-1, 3), 0);
}

} // namespace
