// The saves' plans and texts and the search, against a scripted service.
#include "cp949.h"
#include "record_label.h"
#include "record_page_json.h"
#include "record_save_plans.h"
#include "record_search.h"
#include "recording_service_fake.h"
#include "recording_temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The times are kept as text, so a test can hand in an empty end or a mere "x" where the length
// doesn't matter to what it checks.
CRecordLogTbData Rec(int64_t call, int id, const std::string &begin, const std::string &end)
{
    CRecordLogTbData r;
    r.m_llCallLogNo = call;
    r.m_nRecordingId = id;
    r.m_strBeginTime = begin;
    r.m_strEndTime = end;
    return r;
}

// Direction 1 puts the user on the caller's side and gets kind 2; any other direction puts the
// user on the callee's side and gets kind 3. The call time is fixed, so a test whose expected text
// or file name needs another time overwrites it afterwards.
CCallLogTbData Call(int64_t no, int direct, const std::string &caller, const std::string &callee, int aiRecord = 1)
{
    CCallLogTbData c;
    c.m_llCallLogNo = no;
    c.m_nCallDirect = direct;
    c.m_nCallKind = direct == 1 ? 2 : 3;
    c.m_strCallTime = "2024-01-15 10:20:30";
    c.m_strCallerPhone = caller;
    c.m_strCalleePhone = callee;
    c.m_nAiRecord = aiRecord;
    c.m_bIsRecordFile = 1;
    return c;
}

TEST(RecordLabel, LengthInMinutesAndSecondsOrUnknown)
{
    struct Case {
        std::string begin, end, expected;
    };
    // From 10:20:30 to 10:21:35 is 65 seconds, shown as 1 minute 5 seconds; 14:22:10 to 14:24:52
    // is 162 seconds, shown as 2 minutes 42. An empty end keeps the weekday and loses only the
    // length. A begin before 1970 loses both, although its two times are one second apart.
    const Case cases[] = {
        {"2024-01-15 10:20:30", "2024-01-15 10:21:35", "2024-01-15(월) 10:20:30(1분 5초)"},
        {"2024-03-05 14:22:10", "2024-03-05 14:24:52", "2024-03-05(화) 14:22:10(2분 42초)"},
        {"2024-01-15 10:20:30", "", "2024-01-15(월) 10:20:30(알 수 없음)"},
        {"1969-12-31 10:00:00", "1969-12-31 10:00:01", "1969-12-31 10:00:00(알 수 없음)"},
    };
    for (const Case &c : cases) {
        CDayOfWeekText days;
        EXPECT_EQ(RecordLabel(days, Rec(1, 1, c.begin, c.end)), c.expected);
    }
}

TEST(SoundSave, ItemsPlaceholdersAndMarksFollowTheServiceAnswer)
{
    RecordingServiceFake svc;
    // The ids start at 11 so that they can't be mistaken for the position from 0 that ends each
    // file name below.
    svc.records["1"] = {Rec(1, 11, "2024-01-15 10:20:30", "2024-01-15 10:21:35"),
                        Rec(1, 12, "2024-01-15 10:22:00", "2024-01-15 10:22:10"),
                        Rec(1, 13, "2024-01-15 10:23:00", "2024-01-15 10:23:01")};
    // Call 3 fails outright, while call 2 is left unscripted and so gets a successful answer with
    // an empty list. The two look alike in the number of recordings and must still be treated
    // differently.
    svc.recordResult["3"] = -1;
    CDayOfWeekText days;
    std::vector<RecordDownloadItem> items;
    EXPECT_TRUE(AddCallSoundItems(svc, days, {1, "0212345678", "01011112222", "2024-01-15 10:20:30"}, items));
    // Answered with no recording: a placeholder, and the marks go.
    EXPECT_TRUE(AddCallSoundItems(svc, days, {2, "0212345678", "01011112222", "2024-01-15 10:20:30"}, items));
    // No answer: nothing added and the marks stay.
    EXPECT_FALSE(AddCallSoundItems(svc, days, {3, "0212345678", "01011112222", "2024-01-15 10:20:30"}, items));
    // Three recordings of call 1 and one placeholder for call 2. This is an ASSERT because the
    // checks below index up to items[3].
    ASSERT_EQ(items.size(), 4u);
    // Each name carries the recording's own begin time, both numbers as digits and the position
    // within the call. The placeholder's name is empty.
    const std::string stems[] = {"0212345678-01011112222-20240115102030-0", "0212345678-01011112222-20240115102200-1",
                                 "0212345678-01011112222-20240115102300-2", ""};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i].strFileName, stems[i]);
    EXPECT_EQ(items[0].strTitle, "2024-01-15(월) 10:20:30(1분 5초)");
    // The peer is shown with dashes, while the file name keeps the bare digits.
    EXPECT_EQ(items[0].strPeerPhone, "010-1111-2222");
    EXPECT_EQ(items[3].strTitle, "2024-01-15(월) 10:20:30(알 수 없음)");
    // An id of -1 marks the placeholder; the download worker's test expects such an item to fail
    // without a request.
    EXPECT_EQ(items[3].nRecordingId, -1);
    // Clearing marks after a failed answer would drop them for a call that may well have
    // recordings, so call 3 must not appear here.
    EXPECT_EQ(svc.cleared, std::set<int64_t>{2});
}

TEST(SoundSave, LinesWithoutPermissionAreNamedOrStopTheSave)
{
    RecordingServiceFake svc;
    // The lines differ in their third value only: 2 lets the call be saved, 1 and 0 don't.
    svc.lines = {{"0211110000", 2000, 2, 1}, {"0233330000", 2000, 1, 1}, {"0222220000", 2000, 0, 1}};
    svc.records["1"] = {Rec(1, 1, "2024-01-15 10:20:30", "2024-01-15 10:21:35")};
    const CCallLogTbData allowed = Call(1, 1, "0211110000", "01011112222");
    const CCallLogTbData low1 = Call(2, 1, "0233330000", "01011112222");
    // Direction 2, so the line that is judged is the callee, 0222220000, and not the first number.
    const CCallLogTbData low2 = Call(3, 2, "01011112222", "0222220000");
    // A number that is none of the user's lines has no permission.
    const CCallLogTbData noLine = Call(4, 1, "0299990000", "01011112222");
    struct Case {
        std::vector<const CCallLogTbData *> calls;
        bool bStop;
        std::string message;
    };
    const std::string some = "일부 회선은 다운로드 권한이 없어서 저장되지 않습니다.\n권한이 있는 회선만 저장 시도합니다.\n\n"
                             "다운로드 권한이 없는 회선 : ";
    // With three refused lines the message names one and counts the other two. The one named is
    // 02-2222-0000 although low1 comes first in the selection, so the result doesn't follow the
    // order of the calls. A single refused line gets no count. The save stops only if no selected
    // call is allowed or nothing is selected; otherwise the message is a notice and the save goes
    // on.
    const Case cases[] = {
        {{&allowed}, false, ""},
        {{&allowed, &low1, &low2, &noLine}, false, some + "02-2222-0000 외 2개"},
        {{&low1, &allowed}, false, some + "02-3333-0000"},
        {{&low1, &noLine}, true, "다운로드 권한이 없어서 저장할 수 없습니다.\n관리자에게 문의하시기 바랍니다."},
        {{}, true, "선택된 레코딩 이력이 없습니다.\n저장할 레코딩 이력을 선택하시기 바랍니다."},
    };
    for (const Case &c : cases) {
        CDayOfWeekText days;
        const SoundSaveVerdict v = JudgeSoundSave(PlanSearchSoundSave(svc, days, c.calls));
        EXPECT_EQ(v.bStop, c.bStop) << c.message;
        EXPECT_EQ(v.strMessage, c.message);
    }
}

TEST(TranscriptSave, SearchSavesAiCallsAndNamesWhatFailed)
{
    RecordingTempDir dir;
    RecordingServiceFake svc;
    // Direction 2 makes the caller the other party, so the name set below belongs to 01011112222.
    CCallLogTbData ok = Call(1, 2, "01011112222", "0212345678");
    ok.m_strPeerName = "홍길동";
    // This call has a recording but its AI flag is 0. It is passed over: neither saved nor listed
    // among the failures.
    const CCallLogTbData noAi = Call(2, 2, "01011112222", "0212345678", 0);
    // Nothing is scripted for call 3, so the service answers with an empty list, which the failure
    // text reports as the whole call.
    const CCallLogTbData noRecords = Call(3, 1, "0212345678", "01033334444");
    svc.records["1"] = {Rec(1, 1, "2024-01-15 10:20:30", "x"), Rec(1, 2, "2024-01-15 10:25:00", "x")};
    svc.records["2"] = {Rec(2, 1, "2024-01-15 10:20:30", "x")};
    svc.texts["1/1"] = {0, 200, {{2, "a"}}};
    // The second recording fails after the first was saved, so one call counts both as a saved
    // file and as a partial failure.
    svc.texts["1/2"] = {-1, 201, {}};
    const TranscriptSaveResult r = SaveSearchTranscripts(svc, {&ok, &noAi, &noRecords}, dir.Path());
    EXPECT_EQ(r.nSaved, 1);
    // A search names the file by the recording's begin time, the bare numbers and the recording
    // id, unlike the page save tested further down, which uses dashed numbers and a position.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"2024-01-15_102030_01011112222_0212345678-1.txt"});
    EXPECT_EQ(r.lastFile, dir.Path() / "2024-01-15_102030_01011112222_0212345678-1.txt");
    // The first entry gives the call's time, 10:20:30, and not the 10:25:00 at which the failed
    // recording 2 began. A peer with a name is written as name and number, a peer without one by
    // the number alone.
    EXPECT_EQ(SearchTranscriptFailureText(r), "저장에 실패한 이력이 있습니다.\n\n"
                                              "2024-01-15 10:20:30의 홍길동(01011112222)님과의 통화 중 2번,\n"
                                              "2024-01-15 10:20:30의 01033334444번과의 통화 전체\n");
}

TEST(TranscriptSave, PageNotesEveryRecordingItCouldNotSave)
{
    struct Case {
        std::vector<RecordingServiceFake::Text> texts;
        std::string expected;
    };
    // A failed recording is explained by its detail code: 301 reads as no permission, 201 as not
    // yet converted. Other failures show the code itself, and the last case, with result -2 and
    // detail -1, proves that the number in brackets is the detail. The question about opening the
    // folder is asked only if something was saved.
    const Case cases[] = {
        {{{0, 200, {{2, "a"}}}}, "저장을 완료했습니다.\n저장된 폴더를 여시겠습니까?"},
        {{{0, 200, {{2, "a"}}}, {-1, 301, {}}},
         "저장을 완료했습니다.\n저장되지 않은 레코딩이 있습니다.\n\n2번 레코딩은 다운로드 권한이 없습니다.\n"
         "저장된 폴더를 여시겠습니까?"},
        {{{-1, 201, {}}, {-2, -1, {}}},
         "저장된 파일이 없습니다.\n\n1번 레코딩은 텍스트 변환 전입니다.\n"
         "2번 레코딩은 다운로드 중 오류가 발생하였습니다.(-1)\n"},
    };
    for (const Case &c : cases) {
        RecordingTempDir dir;
        RecordingServiceFake svc;
        CRecordLogTbDataList records;
        // Ids run from 1 as the positions do, and the begin times are a second apart, 10:20:30 and
        // 10:20:31.
        for (int i = 0; i < static_cast<int>(c.texts.size()); ++i) {
            const CRecordLogTbData rec = Rec(5, i + 1, "2024-01-15 10:20:3" + std::to_string(i), "x");
            records.AddTail_Copy(&rec);
            svc.texts["5/" + std::to_string(i + 1)] = c.texts[i];
        }
        const TranscriptSaveResult r = SavePageTranscripts(
            svc, PageTranscriptCallOf(Call(5, 1, "0212345678", "01011112222"), 2, ""), records, 5, dir.Path());
        EXPECT_EQ(PageTranscriptDoneText(r), c.expected);
        // The reported count must match the files really on disk, also when it is 0.
        EXPECT_EQ(static_cast<int>(dir.Names().size()), r.nSaved);
    }
}

// The page's files are the call's: named by the call time and both numbers
// in display form with the recording's place from 1, the other party as the
// row names it, the user's side by the call's direction or its AI memo.
TEST(TranscriptSave, PageFilesNameTheCallAndItsSides)
{
    const std::string dashes = std::string(60, '-');
    struct Case {
        const char *name;
        int nCallKind;
        int nAiMemo;
        std::string peerInfo, file, text;
    };
    // The script is the same in each case: code 2 speaks first, then code 4. On an incoming call
    // code 4 is the user, so the first line belongs to the peer; on an outgoing call, or an
    // incoming one with the AI memo set, code 2 is the user and the labels swap. The memo changes
    // the speakers only, not the header or the file name. Without a peer label the dashed number
    // takes its place.
    const Case cases[] = {
        {"incoming, named peer", 3, 0, "홍길동", "2026-12-16_100000_010-1111-2222_02-1234-5678-1.txt",
         "발신번호 : 홍길동\n수신번호 : 02-1234-5678\n통화일시 : 2026-12-16 10:00:00\n" + dashes +
             "\n\n홍길동 : 여보세요\n\n나 : 네\n"},
        {"incoming, no label", 3, 0, "", "2026-12-16_100000_010-1111-2222_02-1234-5678-1.txt",
         "발신번호 : 010-1111-2222\n수신번호 : 02-1234-5678\n통화일시 : 2026-12-16 10:00:00\n" + dashes +
             "\n\n010-1111-2222 : 여보세요\n\n나 : 네\n"},
        {"incoming AI memo", 3, 1, "홍길동", "2026-12-16_100000_010-1111-2222_02-1234-5678-1.txt",
         "발신번호 : 홍길동\n수신번호 : 02-1234-5678\n통화일시 : 2026-12-16 10:00:00\n" + dashes +
             "\n\n나 : 여보세요\n\n홍길동 : 네\n"},
        {"outgoing", 2, 0, "홍길동", "2026-12-16_100000_02-1234-5678_010-1111-2222-1.txt",
         "발신번호 : 02-1234-5678\n수신번호 : 홍길동\n통화일시 : 2026-12-16 10:00:00\n" + dashes +
             "\n\n나 : 여보세요\n\n홍길동 : 네\n"},
    };
    for (const Case &c : cases) {
        RecordingTempDir dir;
        RecordingServiceFake svc;
        // The recording began after the call and has its own number: the
        // file still names the call.
        const CRecordLogTbData rec = Rec(9, 7, "2026-12-16 10:00:05", "2026-12-16 10:01:00");
        CRecordLogTbDataList records;
        records.AddTail_Copy(&rec);
        svc.texts["9/7"] = {0, 200, {{2, "여보세요"}, {4, "네"}}};
        // The numbers have to be laid out to match the kind, since the file name puts the caller
        // before the callee.
        CCallLogTbData call = c.nCallKind == 2 ? Call(9, 1, "0212345678", "01011112222")
                                               : Call(9, 2, "01011112222", "0212345678");
        call.m_strCallTime = "2026-12-16 10:00:00";
        call.m_nAiMemo = c.nAiMemo;
        const TranscriptSaveResult r =
            SavePageTranscripts(svc, PageTranscriptCallOf(call, c.nCallKind, c.peerInfo), records, 9, dir.Path());
        EXPECT_EQ(r.nSaved, 1) << c.name;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{c.file}) << c.name;
        // The expected texts are written with plain newlines for reading, but the file holds CRLF
        // line ends in CP949. Comparing whole bytes checks the line ends and the encoding
        // together.
        std::string crlf;
        for (const char ch : c.text)
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(ReadBytes(dir.Path() / c.file), Utf8ToCp949(crlf)) << c.name;
    }
}

// Saving the call's transcripts again replaces the files of the first save.
TEST(TranscriptSave, PageSaveAgainReplacesItsFiles)
{
    RecordingTempDir dir;
    RecordingServiceFake svc;
    CRecordLogTbDataList records;
    // Both recordings begin at the same time and the names use the call's time anyway, so only the
    // position at the end keeps the two files apart.
    for (int id : {1, 2}) {
        const CRecordLogTbData rec = Rec(9, id, "2026-12-16 10:00:05", "x");
        records.AddTail_Copy(&rec);
    }
    CCallLogTbData call = Call(9, 2, "01011112222", "0212345678");
    call.m_strCallTime = "2026-12-16 10:00:00";
    const PageTranscriptCall who = PageTranscriptCallOf(call, 3, "");
    for (const char *text : {"처음", "다시"}) {
        // Code 4 is the user on this incoming call, which is why the text searched for below
        // starts with the user's label.
        svc.texts["9/1"] = {0, 200, {{4, text}}};
        svc.texts["9/2"] = {0, 200, {{4, text}}};
        EXPECT_EQ(SavePageTranscripts(svc, who, records, 9, dir.Path()).nSaved, 2) << text;
    }
    const std::vector<std::string> names = {"2026-12-16_100000_010-1111-2222_02-1234-5678-1.txt",
                                            "2026-12-16_100000_010-1111-2222_02-1234-5678-2.txt"};
    // Still two names after two saves: the second save made no numbered copies.
    ASSERT_EQ(dir.Names(), names);
    for (const std::string &name : names)
        EXPECT_NE(ReadBytes(dir.Path() / name).find(Utf8ToCp949("나 : 다시")), std::string::npos) << name;
}

TEST(RecordSearch, TranscriptTextNarrowsByTheServiceMatches)
{
    RecordingServiceFake svc;
    // The first line is scripted with dashes, yet the service is asked for it by digits alone. The
    // second has 0 as its last value and is the one left out.
    svc.lines = {{"02-1111-0000", 2000, 2, 1}, {"0222220000", 4000, 2, 0}, {"0233330000", 1000, 2, 1}};
    for (int64_t no : {30, 20, 10})
        svc.localCalls.push_back(Call(no, 1, "0211110000", "01011112222"));
    CCallLogTbData match = Call(10, 1, "0211110000", "01011112222");
    CCallLogTbData memo = Call(20, 1, "0211110000", "01011112222");
    memo.m_nAiMemo = 1; // an AI memo is no match
    // This match comes from the other line's answer, so the result shows that the answers of all
    // asked lines are joined.
    CCallLogTbData other = Call(30, 1, "0211110000", "01011112222");
    svc.found["0211110000"] = {match, memo};
    svc.found["0233330000"] = {other};
    RecordSearchFilters filters{kAllLinesItem, "", "2024-01-01", "2024-01-31", "", "예약"};
    auto result = RunRecordSearch(svc, filters);
    // Lines without AI transcripts are not asked.
    EXPECT_EQ(svc.findLines, (std::vector<std::string>{"0211110000", "0233330000"}));
    std::vector<int64_t> got;
    for (const auto &c : result->m_listData)
        got.push_back(c->m_llCallLogNo);
    // Calls 10 and 30 matched and 20 was only an AI memo. The order is that of the local calls, 30
    // before 10, not the order in which the service found them.
    EXPECT_EQ(got, (std::vector<int64_t>{30, 10}));

    // Without a script text nothing is narrowed, so all three local calls come back, the memo's
    // call included.
    filters.strScript.clear();
    EXPECT_EQ(RunRecordSearch(svc, filters)->GetCount(), 3);
}

TEST(RecordSearch, LineItemsCountersAndTheEndDateRange)
{
    const std::vector<RecordingLine> lines = {
        {"0211110000", 2000, 2, 0}, {"0222220000", 1000, 2, 0}, {"01033334444", 16000, 2, 0}};
    // The line whose second value is 1000 gets no item. Each item starts with a space, and the
    // entry for all lines comes first; when it is the only one left, as in the next check, there
    // is nothing to search.
    EXPECT_EQ(RecordSearchLineItems(lines), (std::vector<std::string>{" 전체 회선", " 02-1111-0000", " 010-3333-4444"}));
    EXPECT_FALSE(HasSearchableLine(RecordSearchLineItems({{"0222220000", 1000, 2, 0}})));

    struct Counter {
        std::string text, expected;
    };
    // Characters are counted, not bytes: the last text is four Hangul syllables and a space, so 5,
    // though it takes 13 bytes in UTF-8.
    for (const Counter &c : {Counter{"", "00/20"}, Counter{"abc", "03/20"}, Counter{"예약 문의", "05/20"}})
        EXPECT_EQ(SearchCounterText(c.text), c.expected);
    EXPECT_EQ(LimitSearchText(std::string(25, 'a')), std::string(20, 'a'));

    // A fixed time keeps the expected ranges independent of the clock.
    const std::time_t now = 1'700'000'000;
    struct Range {
        std::time_t start, max;
    };
    // The latest end is 31 days (2678400 seconds) after the start but never past now. A start 40
    // days back therefore ends its range 9 days before now, while a start of now leaves no room at
    // all.
    for (const Range &r : {Range{now, now}, Range{now - 40 * 86400, now - 40 * 86400 + 2678400}}) {
        const EndDateRange range = EndRangeForStart(r.start, now);
        EXPECT_EQ(range.tMin, r.start);
        EXPECT_EQ(range.tMax, r.max);
        EXPECT_EQ(range.tValue, r.start + 86400);
    }
}

} // namespace

namespace {

TEST(RecordPage, SummaryJsonAndWindowHeight)
{
    CRecordSummaryData empty;
    empty.m_strTitle = "예약";
    // An empty summary becomes a list with one placeholder sentence, so the page always has a list
    // to show. Below, quotes are escaped while angle brackets pass through unchanged.
    EXPECT_EQ(RecordSummaryJson(empty), R"({"summary":["내용이 없습니다."],"title":"예약"})");
    CRecordSummaryData two;
    two.m_strTitle = "t";
    two.m_listSummary = {"a \"b\"", "<c>"};
    EXPECT_EQ(RecordSummaryJson(two), R"({"summary":["a \"b\"","<c>"],"title":"t"})");
    struct Case {
        bool bAi, bSummary;
        int height;
    };
    // A summary adds height only together with AI: 364 stays 364 without it, but 405 grows by 90
    // to 495.
    for (const Case &c : {Case{false, false, 364}, Case{false, true, 364}, Case{true, false, 405}, Case{true, true, 495}})
        EXPECT_EQ(RecordPageHeight(c.bAi, c.bSummary), c.height);
}

} // namespace
