// What a history row shows: times, date headers, icons, the other party and
// the recording mark by the line's retention.
#include "call_log_rows.h"
#include "record_retention.h"
#include "row_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The local time that lies the given hours (and a few seconds) before now.
std::string LocalTimeHoursAgo(std::chrono::system_clock::time_point now, int hours)
{
    // The extra five seconds put the age just past the full hour. The stored text has whole
    // seconds only, so without them a rounding could turn 2160 hours into 2159 or leave it exactly
    // on the edge.
    const std::time_t t = std::chrono::system_clock::to_time_t(now - std::chrono::hours(hours) -
                                                               std::chrono::seconds(5));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// A stored call with a different number on each side. Direction 1 makes the callee the other party
// and direction 2 the caller, so a test can tell from the text which side was picked.
CCallLogTbData Call(int direct, int kind, int result)
{
    CCallLogTbData c;
    c.m_llCallLogNo = 1;
    c.m_nCallDirect = direct;
    c.m_nCallKind = kind;
    c.m_nCallResult = result;
    c.m_strCallerPhone = "01012345678";
    c.m_strCalleePhone = "0212345678";
    c.m_strCallTime = "2024-01-15 14:05:09";
    return c;
}

} // namespace

TEST(RowTexts, TimesCarryTheirWeekdayAndTheClockReadsMorningOrAfternoon)
{
    struct Case {
        std::string stored;
        std::string withDay;
        std::string clock;
        std::string header;
    };
    // Afternoon hours lose 12 except noon itself: 14:05 reads 02:05 and 12:30 stays 12:30, while
    // ten past midnight stays 00:10. A text that is no valid date and time, such as February 30 or
    // a date without a clock, passes through unchanged and gets no header.
    const std::vector<Case> cases = {
        {"2024-01-15 14:05:09", "2024-01-15(월) 14:05:09", "오후 02:05:09", "2024년 1월 15일 (월)"},
        {"2024-01-15 12:30:00", "2024-01-15(월) 12:30:00", "오후 12:30:00", "2024년 1월 15일 (월)"},
        {"2024-01-16 00:10:00", "2024-01-16(화) 00:10:00", "오전 00:10:00", "2024년 1월 16일 (화)"},
        {"2026-12-13 09:15:30", "2026-12-13(일) 09:15:30", "오전 09:15:30", "2026년 12월 13일 (일)"},
        {"2024-01-20 13:00:00", "2024-01-20(토) 13:00:00", "오후 01:00:00", "2024년 1월 20일 (토)"},
        // What the service may send instead of a time: shown as it came.
        {"2024-02-30 10:00:00", "2024-02-30 10:00:00", "2024-02-30 10:00:00", ""},
        {"1969-12-31 23:00:00", "1969-12-31 23:00:00", "1969-12-31 23:00:00", ""},
        {"garbage-text-longer-than", "garbage-text-longer-than", "garbage-text-longer-than", ""},
        {"2024-01-15", "2024-01-15", "2024-01-15", ""},
        {"", "", "", ""},
    };
    CDayOfWeekText days;
    for (const Case &c : cases) {
        // The clock and the header are made from the text that already carries the weekday, not
        // from the stored one, so the three functions have to agree on that form.
        const std::string withDay = days.AddDayOfWeek(c.stored);
        EXPECT_EQ(withDay, c.withDay) << c.stored;
        EXPECT_EQ(RowClockText(withDay), c.clock) << c.stored;
        EXPECT_EQ(DateHeaderText(withDay), c.header) << c.stored;
    }
}

TEST(RowTexts, RetentionByRecordingPlan)
{
    // One instant serves both to make the stored times and to judge them, so a slow run can't push
    // a case over its limit.
    const auto now = std::chrono::system_clock::now();
    struct Case {
        int nSvcType;
        int nHoursAgo;
        int expected;
    };
    // Each limit is the last full hour that still plays: plan 2000 has 90 days x 24 = 2160 hours,
    // 4000 has 180 days, 6000 has 360 and 16000 has 1080. Plan 3000 still plays after 90000 hours.
    const std::vector<Case> cases = {
        {2000, 2160, kRecordFilePlayable}, {2000, 2161, kRecordFileExpired},  {4000, 4320, kRecordFilePlayable},
        {4000, 4321, kRecordFileExpired},  {6000, 8640, kRecordFilePlayable}, {6000, 8641, kRecordFileExpired},
        {16000, 25920, kRecordFilePlayable}, {16000, 25921, kRecordFileExpired}, {3000, 90000, kRecordFilePlayable},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecordFileState(c.nSvcType, LocalTimeHoursAgo(now, c.nHoursAgo), now), c.expected)
            << c.nSvcType << " " << c.nHoursAgo;
    // A time that can't be read counts as playable, so a damaged time never marks a recording as
    // expired.
    EXPECT_EQ(RecordFileState(2000, "2024-13-45 99:00:00", now), kRecordFilePlayable);
    EXPECT_FALSE(HoursSince("not a time at all!!", now).has_value());
}

// The row and the play command use different limits on purpose of this rule: the command adds 72
// hours for each 90 days. Plan 2000 gets 2160 + 72 = 2232 hours, and plan 16000, with twelve such
// spans, 25920 + 864 = 26784. Between the two limits the row says expired and the command still
// plays.
TEST(RowTexts, PlayAllowsThreeDaysPerNinetyBeyondTheRowsMark)
{
    const auto now = std::chrono::system_clock::now();
    struct Case {
        int nSvcType;
        int nHoursAgo;
        int mark; // the row's mark
        int play; // what the play command does
    };
    const std::vector<Case> cases = {
        {2000, 2160, kRecordFilePlayable, kRecordFilePlayable},
        {2000, 2161, kRecordFileExpired, kRecordFilePlayable},
        {2000, 2232, kRecordFileExpired, kRecordFilePlayable},
        {2000, 2233, kRecordFileExpired, kRecordFileExpired},
        {4000, 182 * 24, kRecordFileExpired, kRecordFilePlayable}, // marked expired, still plays
        {4000, 4464, kRecordFileExpired, kRecordFilePlayable},
        {4000, 4465, kRecordFileExpired, kRecordFileExpired},
        {6000, 8928, kRecordFileExpired, kRecordFilePlayable},
        {6000, 8929, kRecordFileExpired, kRecordFileExpired},
        {16000, 26784, kRecordFileExpired, kRecordFilePlayable},
        {16000, 26785, kRecordFileExpired, kRecordFileExpired},
        {3000, 90000, kRecordFilePlayable, kRecordFilePlayable},
    };
    for (const Case &c : cases) {
        // Both functions get the same text and the same instant, so only their limits can make the
        // answers differ.
        const std::string when = LocalTimeHoursAgo(now, c.nHoursAgo);
        EXPECT_EQ(RecordFileState(c.nSvcType, when, now), c.mark) << c.nSvcType << " " << c.nHoursAgo;
        EXPECT_EQ(RecordPlayState(c.nSvcType, when, now), c.play) << c.nSvcType << " " << c.nHoursAgo;
    }
    EXPECT_EQ(RecordPlayState(2000, "2024-13-45 99:00:00", now), kRecordFilePlayable);
}

TEST(RowTexts, KindIconsByKindAndResult)
{
    struct Case {
        int kind;
        int result;
        int aiMemo;
        int recordFile;
        int bitmap;
    };
    // The result matters for kinds 3 and 4 here. Kind 3 with 203 also looks at the AI memo and the
    // recording: both give 843, the memo alone 842, neither 354. An unknown kind such as 9 gives
    // 0, no icon.
    const std::vector<Case> cases = {
        {2, 200, 0, 0, 219}, {5, 0, 0, 0, 228},   {3, 200, 0, 0, 357}, {3, 701, 0, 0, 357}, {3, 203, 1, 1, 843},
        {3, 203, 1, 0, 842}, {3, 203, 0, 0, 354}, {4, 202, 0, 0, 355}, {4, 203, 0, 0, 356}, {7, 200, 0, 0, 217},
        {9, 200, 0, 0, 0},
    };
    for (const Case &c : cases) {
        CCallLogTbData call = Call(2, c.kind, c.result);
        call.m_nAiMemo = c.aiMemo;
        call.m_bIsRecordFile = c.recordFile;
        EXPECT_EQ(CallKindBitmap(call), c.bitmap) << c.kind << "/" << c.result;
    }
}

TEST(RowTexts, TheOtherPartyOfCallsAndMessages)
{
    CCallLogTbData out = Call(1, 2, 200);
    EXPECT_EQ(CallPeerText(out), "02-1234-5678");
    out.m_strPeerName = "홍길동";
    EXPECT_EQ(CallPeerText(out), "홍길동\r\n(02-1234-5678)");
    CCallLogTbData withheld = Call(2, 3, 200);
    // A caller number of "0" means withheld. The fixed text then replaces the name as well, even
    // though one is stored.
    withheld.m_strCallerPhone = "0";
    withheld.m_strPeerName = "홍길동";
    EXPECT_EQ(CallPeerText(withheld), "발신번호 표시 제한된 전화");

    CSmsLogTbData sms;
    sms.m_nSmsDirect = 1;
    sms.m_strCalleePhone = "01011112222";
    // The count includes the receiver who is named, so 5 reads as "4 others" and 1 adds nothing.
    sms.m_nReserveCount = 5;
    sms.m_strPeerName = "김철수";
    EXPECT_EQ(SmsPeerText(sms), "김철수\r\n(010-1111-2222) 외 4명");
    sms.m_strPeerName.clear();
    EXPECT_EQ(SmsPeerText(sms), "010-1111-2222 외 4명");
    sms.m_nReserveCount = 1;
    EXPECT_EQ(SmsPeerText(sms), "010-1111-2222");
}

TEST(RowTexts, CallRowsMarkRecordingsByTheirLineAndKeepReportedRecordStates)
{
    const auto now = std::chrono::system_clock::now();
    CCallLogTbDataList list;
    const std::vector<std::pair<std::string, int>> calls = {
        {"0212345678", 2100}, // the user's line, plan 2000, within 90 days
        {"0212345678", 2200}, // past it
        {"0299999999", 10},   // not one of the user's lines
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        CCallLogTbData c = Call(2, 3, 200);
        // Numbers start at 1 while rows start at 0: call 3 is row 2 in the checks below.
        c.m_llCallLogNo = static_cast<int64_t>(i + 1);
        c.m_strCalleePhone = calls[i].first;
        c.m_strCallTime = LocalTimeHoursAgo(now, calls[i].second);
        c.m_bIsRecordFile = 1;
        c.m_nClass = i == 0 ? 3 : 0;
        list.AddTail_Copy(&c);
    }
    CallLogRowContext context;
    // A line without a plan gives no value, and its calls show no recording mark even though each
    // call here is stored as recorded.
    context.lineRecordSvcType = [](const std::string &n) -> std::optional<int> {
        if (n == "0212345678")
            return 2000;
        return std::nullopt;
    };
    context.now = [now] { return now; };
    // Collects the call numbers a title was asked for. The function holds it by reference, so it
    // is declared before the row source and outlives it.
    std::vector<int64_t> summaries;
    context.summaryTitle = [&summaries](int64_t no) {
        summaries.push_back(no);
        return std::string("배송 문의");
    };
    list.m_listData.front()->m_nAiMemo = 1;
    CCallLogRowSource rows(std::make_unique<CListInMemory<CCallLogTbDataList>>(list), context);
    // The rows have to be shown before they can be read by index.
    ASSERT_EQ(rows.ShowRows(0, 3), 3);
    EXPECT_EQ(rows.Row(0).nRecordFileState, kRecordFilePlayable);
    EXPECT_EQ(rows.Row(0).strContentText, "배송 문의");
    EXPECT_EQ(rows.Row(0).nAiKind, 2);
    EXPECT_EQ(rows.Row(1).strContentText, "");
    // Row 0 has been read three times by now, so a single entry means its title was kept and not
    // fetched again.
    EXPECT_EQ(summaries, std::vector<int64_t>{1}); // only the AI row, once
    EXPECT_EQ(rows.Row(1).nRecordFileState, kRecordFileExpired);
    EXPECT_EQ(rows.Row(2).nRecordFileState, kRecordFileNone);
    // Nothing in this test names class 3, so the row shows the text for an unknown class but keeps
    // the number.
    EXPECT_EQ(rows.Row(0).strClassText, "알 수 없음");
    EXPECT_EQ(rows.Row(0).nCallClass, 3);

    // The state is reported by call number, not by row index.
    rows.SetRecordState(3, 1);
    EXPECT_EQ(rows.Row(2).nRecordState, 1);
    // The reported state is not part of the stored call, so rows built again could not get it back
    // from there; the source has to keep it apart from them until -1 is reported.
    rows.Invalidate();
    EXPECT_EQ(rows.Row(2).nRecordState, 1);
    rows.SetRecordState(3, -1);
    EXPECT_EQ(rows.Row(2).nRecordState, -1);
}
