// The call history's export rows: header, columns, texts and recordings.
#include "call_log_export.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The phone numbers are the same whatever the direction, so the export must pick the columns
// itself: with direct 1 the caller 01011112222 is the line's own number, with direct 2 the callee
// 0212345678 is.
CCallLogTbData Call(int64_t no, int direct, int kind, int result, int recordFlag)
{
    CCallLogTbData c;
    c.m_llCallLogNo = no;
    c.m_nCallDirect = direct;
    c.m_nCallKind = kind;
    c.m_nCallResult = result;
    c.m_nRecordFlag = recordFlag;
    c.m_strCallTime = "2026-12-01 10:00:00";
    c.m_strCallerPhone = "01011112222";
    c.m_strCalleePhone = "0212345678";
    c.m_strPeerName = "홍길동";
    return c;
}

// Times go in as plain text and nothing is checked here, so a case can pass an end that does not
// parse.
CRecordLogTbData Recording(int64_t call, int id, const std::string &begin, const std::string &end)
{
    CRecordLogTbData r;
    r.m_llCallLogNo = call;
    r.m_nRecordingId = id;
    r.m_strBeginTime = begin;
    r.m_strEndTime = end;
    return r;
}

} // namespace

TEST(CallLogExport, HeaderColumnsAndRecordingRows)
{
    // The four calls cover each record flag: 2 exports as 전수, 1 as 부분 and 0 as an empty cell. The
    // flag text comes from the call, not from its recordings, as call 4 shows.
    CCallLogTbDataList calls;
    const std::vector<CCallLogTbData> source = {
        Call(1, 2, 3, 205, 2), // full recording of 3725 s
        Call(2, 2, 4, 204, 0),
        Call(3, 1, 2, 200, 1), // three partial recordings
        Call(4, 2, 3, 999, 1), // partial, but no recording rows here
    };
    for (const auto &c : source)
        calls.AddTail_Copy(&c);
    std::map<int64_t, std::vector<CRecordLogTbData>> recordings = {
        {1, {Recording(1, 0, "2026-12-01 10:00:00", "2026-12-01 11:02:05")}},
        {3,
         {Recording(3, 1, "2026-12-01 10:00:00", "2026-12-01 10:00:10"),
          Recording(3, 2, "2026-12-01 10:01:00", "2026-12-01 10:03:00"),
          Recording(3, 3, "2026-12-01 10:05:00", "not a time")}},
    };
    // Looking up a call without an entry, such as 2 or 4, adds an empty vector to the map, so the
    // list stays empty and the call still gets one row with no duration.
    const ExportTableRows table = BuildCallLogExport(calls, [&](int64_t no, CRecordLogTbDataList &list) {
        for (const auto &r : recordings[no])
            list.AddTail_Copy(&r);
    });
    EXPECT_EQ(table.strSheetName, "CallLog Sheet");
    const std::vector<std::string> headers = {"발/착신", "통화일시", "내번호", "상대방번호", "성명",
                                              "통화구분", "연결결과", "연결결과값", "레코딩(부분/전수)",
                                              "레코딩 시간(시:분:초)"};
    EXPECT_EQ(table.headers, headers);
    // One row for each recording, and one for a call without any: 1 + 1 + 3 + 1 = 6. It must stop
    // the test on a mismatch, because the loop below indexes table.rows by the expected size.
    ASSERT_EQ(table.rows.size(), 6u);
    const std::vector<std::vector<std::string>> expected = {
        {"착신", "2026-12-01 10:00:00", "0212345678", "01011112222", "홍길동", "수신전화", "Lumaring 응대", "205",
         "전수", "01:02:05"},
        {"착신", "2026-12-01 10:00:00", "0212345678", "01011112222", "홍길동", "부재중전화", "통화차단", "204", "",
         ""},
        {"발신", "2026-12-01 10:00:00", "01011112222", "0212345678", "홍길동", "발신전화", "발신", "200", "부분",
         "00:00:10"},
        {"발신", "2026-12-01 10:00:00", "01011112222", "0212345678", "홍길동", "발신전화", "발신", "200", "부분",
         "00:02:00"},
        // A recording whose end cannot be read has no duration, nothing worse.
        {"발신", "2026-12-01 10:00:00", "01011112222", "0212345678", "홍길동", "발신전화", "발신", "200", "부분", ""},
        {"착신", "2026-12-01 10:00:00", "0212345678", "01011112222", "홍길동", "수신전화", "기타", "999", "부분", ""},
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(table.rows[i], expected[i]) << i;
}

// The kind is looked at before the result: 404 under kind 2 still reads 발신, and kinds 5 and 7 give
// no text even for 200. Under kinds 3 and 4 an unlisted code such as 1 falls back to 기타.
TEST(CallLogExport, ResultTextsByKind)
{
    struct Case {
        int kind;
        int result;
        std::string text;
    };
    const std::vector<Case> cases = {
        {2, 404, "발신"},       {3, 291, "통화연결"},         {3, 102, "ARS 메뉴선택(문자/음성 안내)"},
        {3, 407, "받지못함"},   {3, 1, "기타"},               {4, 405, "받지못함"},
        {4, 406, "연결실패"},   {4, 421, "Lumaring 응대"},    {4, 1, "기타"},
        {5, 200, ""},           {7, 200, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CallResultText(c.kind, c.result), c.text) << c.kind << "/" << c.result;
    // The day is padded to two digits: 3 becomes 03.
    EXPECT_EQ(CallLogExportFileName(2026, 12, 3), "HV 누리벨 Plus - 통화내역(2026-12-03).xlsx");
}
