// Opening the transcript window: what is read, what is shown, and when the
// window only comes to the front.
#include "service_test_util.h"

#include "CTranscriptOpener.h"

namespace {

// Stands in for the transcript window. Opening keeps the fields for the test to check and makes
// that call and index the shown ones, so a later AIScript_Shows answers as a real open window
// would.
class FakeRecordUi : public IRecordUi {
public:
    void ShowAiMemoPopup(const CCallLogTbData &, const std::string &) override {}
    bool AIScript_Exists() override { return exists; }
    // Another recording of the same call does not count as shown: both numbers must match.
    bool AIScript_Shows(int64_t no, int index) override { return exists && no == shownCall && index == shownIndex; }
    bool AIScript_IsSaving() override { return saving; }
    void AIScript_BringToFront() override { ++broughtToFront; }
    void AIScript_Open(const AIScriptWindowFields &fields) override
    {
        opened.push_back(fields);
        exists = true;
        shownCall = fields.llCallLogNo;
        shownIndex = fields.nIndex;
    }

    bool exists = false;
    bool saving = false;
    int64_t shownCall = 0;
    // Matches no recording's index until a window is opened.
    int shownIndex = -1;
    int broughtToFront = 0;
    std::vector<AIScriptWindowFields> opened;
};

// The ID is the recording's position in the list that ScriptRecordings builds, so a test can tell
// by m_nRecordingId which entry was picked.
HVDObject Recording(int id)
{
    HVDRecordData r;
    r.SetText("DBID", "55").SetNumber("ID", id).SetText("BeginTime", "2026-12-01 10:00:00");
    r.SetText("EndTime", "2026-12-01 10:01:00").SetNumber("Source", 1);
    return r;
}

class TranscriptOpenerTest : public ServiceTest {
protected:
    TranscriptOpenerTest()
    {
        m_svc->SetRecordUi(&m_recordUi);
        // Counts failed fetches too. On success the record takes the number asked for, so one
        // prepared call serves 55 as well as 99.
        m_svc->SetCallFetcher([this](int64_t no, CCallLogTbData &rec) {
            ++m_fetches;
            if (m_fetchResult != 0)
                return m_fetchResult;
            rec = m_call;
            rec.m_llCallLogNo = no;
            return 0;
        });
        // Kind 2 makes the caller the user's line and the callee the peer, hence 010-1234-5678 in
        // the titles.
        m_call.m_nCallKind = 2;
        m_call.m_strCallerPhone = "0212345678";
        m_call.m_strCalleePhone = "01012345678";
        m_call.m_strCallTime = "2026-12-01 10:00:00";
        // The line has the caller's number, so the opener can find the record permission the first
        // test expects.
        m_fake.SetDefault(tellane_method::GetUserPhoneList,
                          TellaneValue::List({MakeLine("0212345678", "07045671001", 1)}));
        m_svc->Reload_GetUserPhoneList();
    }

    // A negative count and 0 are different answers: the failure message shows -1 for the first and
    // 0 for the second.
    void ScriptRecordings(int count)
    {
        std::vector<HVDObject> list;
        for (int i = 0; i < count; ++i)
            list.push_back(Recording(i));
        // Below 0: no list at all.
        m_fake.Script(tellane_method::GetRecord, count < 0 ? TellaneValue() : TellaneValue::List(list));
    }

    FakeRecordUi m_recordUi;
    CCallLogTbData m_call;
    int m_fetchResult = 0;
    int m_fetches = 0;
};

TEST_F(TranscriptOpenerTest, OpensWithTheCallsFieldsAndTheNameInTheTitle)
{
    struct Case {
        const char *peerName;
        const char *title;
    };
    for (const Case &c : {Case{"", "010-1234-5678"}, Case{"김철수", "김철수(010-1234-5678)"}}) {
        SCOPED_TRACE(c.title);
        // Assigned in place, so the pointer given to SetRecordUi stays valid. Without the reset,
        // the second round would find call 55, index 1 already shown and open nothing.
        m_recordUi = FakeRecordUi();
        m_call.m_strPeerName = c.peerName;
        ScriptRecordings(2);
        m_svc->TranscriptOpener().ShowAIScript(55, 1, 1);
        ASSERT_EQ(m_recordUi.opened.size(), 1u);
        const AIScriptWindowFields &f = m_recordUi.opened[0];
        EXPECT_EQ(f.strTitle, c.title);
        EXPECT_EQ(f.nIndex, 1);
        EXPECT_EQ(f.nLastIndex, 1);
        EXPECT_EQ(f.record.m_nRecordingId, 1);
        EXPECT_EQ(f.bAiMemo, 1);
        EXPECT_EQ(f.strPeerPhone, "010-1234-5678");
        EXPECT_EQ(f.strUserPhone, "02-1234-5678");
        EXPECT_EQ(f.nRecordPermission, MakeLine("0212345678", "07045671001", 1).GetLong("nRecordPermission"));
    }
}

TEST_F(TranscriptOpenerTest, ReadingFailuresShowTheirMessageAndOpenNothing)
{
    struct Case {
        const char *name;
        int fetchResult;
        int recordings;
        int index;
        const char *message;
    };
    // The number in brackets is the fetch's result or the recording count. In the last case two
    // recordings end at index 1, so index 2 is refused by its number.
    const Case cases[] = {
        {"no call", -3, 2, 0, "통화 정보를 불러올 수 없습니다.(-3)"},
        {"no recording list", 0, -1, 0, "레코딩 정보를 불러올 수 없습니다.(-1)"},
        {"no recordings", 0, 0, 0, "레코딩 정보를 불러올 수 없습니다.(0)"},
        {"index past the last", 0, 2, 2, "2번 스크립트를 불러올 수 없습니다."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.boxes.clear();
        m_fetchResult = c.fetchResult;
        // The call is read first; when that fails, the recordings are not reached and need no
        // answer.
        if (c.fetchResult == 0)
            ScriptRecordings(c.recordings);
        m_svc->TranscriptOpener().ShowAIScript(55, c.index, 0);
        ASSERT_EQ(m_ui.boxes.size(), 1u);
        EXPECT_EQ(m_ui.boxes[0].text, c.message);
        EXPECT_TRUE(m_recordUi.opened.empty());
    }
}

TEST_F(TranscriptOpenerTest, TheShownRecordingOrASaveInProgressOnlyBringsTheWindowForward)
{
    ScriptRecordings(2);
    m_svc->TranscriptOpener().ShowAIScript(55, 0, 1);
    ASSERT_EQ(m_recordUi.opened.size(), 1u);
    // Drops the calls of the first opening, so that the empty list checked below speaks only of
    // the next two requests.
    m_fake.ClearCalls();
    const int fetches = m_fetches;

    m_svc->TranscriptOpener().ShowAIScript(55, 0, 1);
    m_recordUi.saving = true;
    // Call 99 is not the shown one, so only the save in progress can bring the window forward
    // here; with the repeat of call 55 that makes two.
    m_svc->TranscriptOpener().ShowAIScript(99, 0, 1);

    EXPECT_EQ(m_recordUi.broughtToFront, 2);
    EXPECT_EQ(m_recordUi.opened.size(), 1u);
    EXPECT_TRUE(m_fake.Calls().empty());
    EXPECT_EQ(m_fetches, fetches);
}

} // namespace
