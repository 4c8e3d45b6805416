// The transcript window's logic: the page per transcript result, what the
// page functions receive, moves through recordings and calls with the
// player following the shown recording, and the corrections.
#include "ai_script_fake.h"
#include "daily_log.h"

#include <gtest/gtest.h>
#include <json/json.h>

namespace {

Json::Value Parse(const std::string &text)
{
    Json::Value v;
    Json::Reader().parse(text, v);
    return v;
}

// Each test scripts calls into the fake source and then opens one in the core. The core is built
// from the source and the log, and members are set up in the order they are declared, so m_core
// has to stay last.
class AIScriptCoreTest : public ::testing::Test {
protected:
    // The sound handed over as the window hands it: the source's Base64
    // text, offered to the page under an address of its own.
    std::string SoundJson()
    {
        // The core asks for the sound by call and recording number. The query to the fake is also
        // what fills fileRequests, which the move test reads. No value means no sound, and the
        // core then gives an empty text instead of JSON.
        return m_core.RecordFileJson([this](int64_t llCallLogNo, int nRecordingId) -> std::optional<AIScriptSoundSource> {
            if (m_source.GetRecordFile(llCallLogNo, nRecordingId).empty())
                return std::nullopt;
            // The address and the piece count are fixed so that a test can find them again as
            // b64src and b64pieces.
            return AIScriptSoundSource{"hvres://app/offer/sound", 3};
        });
    }

    FakeAIScriptSource m_source;
    CDailyLog m_log{"/nonexistent/", "HalvickLog"};
    CAIScriptCore m_core{m_source, m_log};
};

} // namespace

TEST_F(AIScriptCoreTest, PageFollowsTheTranscriptResult)
{
    // A result with a page has an empty message; page 0 comes with the text that tells why there
    // is none.
    struct Case {
        int result;
        int page;
        std::string message;
    } cases[] = {
        {200, 792, ""},
        {201, 849, ""},
        {301, 0, "AI레코딩/메모 보기 권한이 없습니다. 관리자에게 문의하시기 바랍니다."},
        {500, 0, "AI레코딩/메모를 불러오던 중에 오류가 발생하였습니다.(500)"},
    };
    for (const Case &c : cases) {
        // The arguments are the call number, its count of recordings, the transcript result, and
        // the previous and next call, where -1 means there is none.
        m_source.AddCall(7, 1, c.result, -1, -1);
        m_core.Open(m_source.FieldsOf(7, 0));
        EXPECT_EQ(m_core.ChoosePage().nPageId, c.page) << c.result;
        EXPECT_EQ(m_core.ChoosePage().message, c.message) << c.result;
    }
    // The fields are taken while the call still exists. The core then opens a call the source no
    // longer knows, and the result becomes -1, which the message carries.
    const AIScriptWindowFields fields = m_source.FieldsOf(7, 0);
    m_source.calls.clear();
    m_core.Open(fields);
    EXPECT_EQ(m_core.ChoosePage().message, "AI레코딩/메모를 불러오던 중에 오류가 발생하였습니다.(-1)");
}

TEST_F(AIScriptCoreTest, PageArgumentsCarryTextsAsText)
{
    m_source.AddCall(7, 1, 200, -1, -1);
    m_source.calls[7].lines.push_back("줄<br/>바꿈");
    m_core.Open(m_source.FieldsOf(7, 0));
    const Json::Value info = Parse(m_core.InfoJson());
    EXPECT_EQ(info["userPhoneNo"].asString(), "02-1234-5678");
    const Json::Value script = Parse(m_core.ScriptJson());
    ASSERT_EQ(script["items"].size(), 4u);
    EXPECT_EQ(script["items"][0]["script"].asString(), "안녕하세요 <script>window.hacked=1</script> #0");
    EXPECT_EQ(script["items"][1]["script"].asString(), "네, 말씀하세요\n둘째 줄 #0");
    EXPECT_EQ(script["items"][3]["script"].asString(), "줄\n바꿈 #0");
    // A line has no modTime until a correction is stored for it.
    EXPECT_FALSE(script["items"][0].isMember("modTime"));
    EXPECT_EQ(script["callKind"].asInt(), 0);
    const Json::Value file = Parse(SoundJson());
    EXPECT_EQ(file["title"].asString(), "2024-05-01(수) 10:20:30(1분 5초)");
    EXPECT_EQ(file["contentType"].asString(), "audio/mpeg");
    EXPECT_EQ(file["b64src"].asString(), "hvres://app/offer/sound");
    EXPECT_EQ(file["b64pieces"].asUInt64(), 3u);
    // The sound goes to the page as an address with a piece count, so its Base64 text must not be
    // in the JSON as well.
    EXPECT_FALSE(file.isMember("b64data"));
}

TEST_F(AIScriptCoreTest, MovesThroughRecordingsAndCallsWithThePlayerFollowing)
{
    // The calls form the chain 5, 7, 9 with one, two and three recordings. Starting at the first
    // recording of call 7 leaves room to move both ways.
    m_source.AddCall(7, 2, 200, 5, 9);
    m_source.AddCall(9, 3, 200, 7, -1);
    m_source.AddCall(5, 1, 201, -1, 7);
    m_core.Open(m_source.FieldsOf(7, 0));
    EXPECT_TRUE(m_core.PrevEnabled());
    EXPECT_TRUE(m_core.NextEnabled());

    // Going forward past a call's last recording lands on the first one of the next call. Going
    // back lands on the last one of the previous call, so 9/0 leads to 7/1. NoMore leaves the
    // position as it was.
    struct Step {
        bool next;
        AIScriptMove::Kind kind;
        int64_t call;
        int index;
    } steps[] = {
        {true, AIScriptMove::Kind::Moved, 7, 1},   {true, AIScriptMove::Kind::Moved, 9, 0},
        {true, AIScriptMove::Kind::Moved, 9, 1},   {true, AIScriptMove::Kind::Moved, 9, 2},
        {true, AIScriptMove::Kind::NoMore, 9, 2},  {false, AIScriptMove::Kind::Moved, 9, 1},
        {false, AIScriptMove::Kind::Moved, 9, 0},  {false, AIScriptMove::Kind::Moved, 7, 1},
        {false, AIScriptMove::Kind::Moved, 7, 0},  {false, AIScriptMove::Kind::Moved, 5, 0},
        {false, AIScriptMove::Kind::NoMore, 5, 0},
    };
    for (const Step &s : steps) {
        const AIScriptMove move = s.next ? m_core.MoveToNext() : m_core.MoveToPrev();
        EXPECT_EQ(move.kind, s.kind);
        EXPECT_EQ(m_core.Fields().llCallLogNo, s.call);
        EXPECT_EQ(m_core.Fields().nIndex, s.index);
        // Emptied at every step, so the one request counted below belongs to the recording now
        // shown.
        m_source.fileRequests.clear();
        SoundJson();
        ASSERT_EQ(m_source.fileRequests.size(), 1u);
        EXPECT_EQ(m_source.fileRequests[0], std::make_pair(s.call, s.index));
    }
    // The walk ended in call 5, which was added with result 201, so the result follows the move
    // too.
    EXPECT_EQ(m_core.GetRecordTextResult(), 201);
    EXPECT_EQ(m_core.Fields().strTitle, "홍길동(010-1111-2222)");

    // Index 1 is the last of call 7's two recordings, so the move has to leave the call and meets
    // the 404 set here.
    m_source.calls[7].next = 404;
    m_core.Open(m_source.FieldsOf(7, 1));
    const AIScriptMove failed = m_core.MoveToNext();
    EXPECT_EQ(failed.kind, AIScriptMove::Kind::Failed);
    EXPECT_EQ(failed.message, "통화 정보를 불러올 수 없습니다.(404)");
}

TEST_F(AIScriptCoreTest, CorrectionsAreStoredForShownLinesOnly)
{
    m_source.AddCall(7, 1, 200, -1, -1);
    m_core.Open(m_source.FieldsOf(7, 0));
    struct Case {
        std::string json;
        int stored;
    } cases[] = {
        {R"([{"i":1,"text":"고친 줄"}])", 1},
        {R"([{"i":0,"text":"a"},{"i":3,"text":"b"},{"i":-1,"text":"c"},{"text":"d"},{"i":2}])", 1},
        {R"({"i":1})", -1},
        {"not json", -1},
        {"[]", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m_core.SaveModifyScript(c.json), c.stored) << c.json;
    ASSERT_EQ(m_source.corrections.size(), 2u);
    EXPECT_EQ(m_source.corrections[0].m_nScriptNo, 1);
    EXPECT_EQ(m_source.corrections[0].m_strScript, "고친 줄");
    // The next reading lays the correction over the line.
    m_core.Refresh();
    // The corrected line comes back without the " #0" ending of the original, so the correction
    // replaces the whole text.
    const Json::Value script = Parse(m_core.ScriptJson());
    EXPECT_EQ(script["items"][1]["script"].asString(), "고친 줄");
    EXPECT_EQ(script["items"][1]["modTime"].asString(), "2026-12-13");
}

TEST_F(AIScriptCoreTest, CorrectionsKeepOneTextPerLineWithinTheirBound)
{
    m_source.AddCall(7, 1, 200, -1, -1);
    m_core.Open(m_source.FieldsOf(7, 0));
    // A text as long as the bridge lets through, and one byte longer.
    const std::string head = R"([{"i":0,"text":")", tail = R"("}])";
    // Head and tail take 19 bytes, so the letters fill the remaining bytes - 19 and the JSON is
    // exactly as long as asked. A smaller argument would wrap the unsigned subtraction.
    const auto padded = [&](size_t bytes) { return head + std::string(bytes - head.size() - tail.size(), 'a') + tail; };
    struct Case {
        const char *name;
        std::string json;
        int stored;
        std::vector<std::pair<int, std::string>> lines;
    } cases[] = {
        {"a line given twice keeps its last text", R"([{"i":1,"text":"a"},{"i":0,"text":"b"},{"i":1,"text":"c"}])",
         2, {{0, "b"}, {1, "c"}}},
        {"at the bound", padded(kAIScriptCorrectionsMaxBytes), 1,
         {{0, std::string(kAIScriptCorrectionsMaxBytes - head.size() - tail.size(), 'a')}}},
        {"past the bound", padded(kAIScriptCorrectionsMaxBytes + 1), -1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fake adds up corrections over calls, so each case starts with an empty list.
        m_source.corrections.clear();
        EXPECT_EQ(m_core.SaveModifyScript(c.json), c.stored);
        std::vector<std::pair<int, std::string>> lines;
        for (const CScriptTbData &line : m_source.corrections)
            lines.emplace_back(line.m_nScriptNo, line.m_strScript);
        EXPECT_EQ(lines, c.lines);
    }
}

// The recording-download button names the recording by the index the page
// was given: only the recording whose sound the page plays is saved, under
// the name made of the window's own numbers and the player's title.
TEST_F(AIScriptCoreTest, RecordDownloadTakesOnlyTheRecordingThePagePlays)
{
    m_source.AddCall(7, 2, 200, -1, 9);
    m_source.AddCall(9, 1, 200, 7, -1);
    m_core.Open(m_source.FieldsOf(7, 1));
    // Before the page has the sound, no index names anything.
    EXPECT_EQ(m_core.RecordToSave(1), nullptr);
    ASSERT_FALSE(SoundJson().empty());
    // Index 0 is a real recording of the same call, yet it is refused because the page plays index
    // 1.
    struct Case {
        int index;
        bool saved;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {9999, false}};
    for (const Case &c : cases) {
        const CRecordLogTbData *record = m_core.RecordToSave(c.index);
        ASSERT_EQ(record != nullptr, c.saved) << c.index;
        if (record) {
            EXPECT_EQ(record->m_llCallLogNo, 7);
            EXPECT_EQ(record->m_nRecordingId, 1);
            // The name joins both numbers as digits, the begin time 2024-05-01 10:20:30 as
            // 20240501102030, and the recording's number.
            EXPECT_EQ(m_core.RecordSaveFileName(*record), "0212345678-01011112222-20240501102030-1.mp3");
        }
    }

    // After a move the old page's index names nothing until the new page
    // has its sound.
    ASSERT_EQ(m_core.MoveToNext().kind, AIScriptMove::Kind::Moved);
    EXPECT_EQ(m_core.RecordToSave(0), nullptr);
    ASSERT_FALSE(SoundJson().empty());
    ASSERT_NE(m_core.RecordToSave(0), nullptr);
    // Index 0 exists in call 7 too, so the call number shows that the new call is meant.
    EXPECT_EQ(m_core.RecordToSave(0)->m_llCallLogNo, 9);

    // A recording the service has no sound for is never offered.
    m_source.b64.clear();
    // Asking again without a sound also takes back the index 0 that was accepted a moment ago.
    m_core.Refresh();
    EXPECT_TRUE(SoundJson().empty());
    EXPECT_EQ(m_core.RecordToSave(0), nullptr);
}
