// The service goes away in the middle of the program's work (the simulator
// killed with SIGKILL) and comes back on the same file and port: the program
// ends with nothing lost and the session whole.
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "main_window_process_fixture.h"
#include "CAddressbookViewDlg.h"
#include "CCallMemoInputDlg.h"
#include "CMainAreaDlg.h"
#include "CRecordDownloadDlg.h"
#include "MainMemoPages.h"
#include "CDecryptedBackupFolder.h"
#include "CMessageBox.h"
#include "ModalWindows.h"
#include "addressbook_menu_rules.h"
#include "cp949.h"
#include "message_box_answerer.h"
#include "record_label.h"
#include "record_save_plans.h"
#include "recording_service_source.h"
#include "recipient_rows.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <set>

namespace {

using namespace main_window_test;

constexpr int kSeededCalls = 10000;
constexpr int kSeededMessages = 400;

class OutageTest : public MainWindowSimProcessTest {
protected:
    std::string RootLabel(int nAgType)
    {
        CAddressbookMngDlg *page = m_dlg->AddressbookPage();
        const AbTreeNode *root = page ? page->Tree().Model().Root(nAgType) : nullptr;
        return root ? root->strLabel : std::string();
    }
};

class FirstLoginOutageTest : public OutageTest {
protected:
    void SeedSimulator() override
    {
        Json::Value history(Json::objectValue);
        history["calls"] = kSeededCalls;
        history["messages"] = kSeededMessages;
        AdminOk("seed-history", history);
    }
};

TEST_F(FirstLoginOutageTest, TheLoadingCutByAnOutageIsReadAgainWhenTheServiceIsBack)
{
    // The service dies right after it told the program how many calls to fetch.
    m_sim.KillOnLogLine("call GetCallCount ");
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return m_sim.KilledYet(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg && LogHas("CHalvickDlg::LoadData() End."); }, 60s));
    ASSERT_TRUE(m_dlg->IsLogined());

    // What the loading could not read is missing, and the user is not marked
    // as loaded.
    EXPECT_EQ(Rows("CallLog"), 0);
    EXPECT_EQ(Rows("SmsLog"), 0);
    EXPECT_FALSE(FirstLoginMarked());
    EXPECT_TRUE(m_dlg->GetService().IsFirstLoginMarkDue());
    EXPECT_TRUE(m_dlg->GetService().Gaps().Has(SessionGap::CallHistoryAll));
    Shot(*m_dlg, "outage_first_login_cut");

    m_sim.Restart();
    ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 90s)) << m_dlg->GetService().Gaps().Describe();
    EXPECT_TRUE(m_dlg->GetService().Gaps().Empty()) << m_dlg->GetService().Gaps().Describe();
    EXPECT_EQ(Rows("CallLog"), kSeededCalls);
    EXPECT_EQ(Rows("SmsLog"), kSeededMessages);
    EXPECT_EQ(m_dlg->GetService().GetUserPhoneList().GetCount(), 2);
    EXPECT_NE(LinesText().find("2 개 회선 사용중"), std::string::npos) << LinesText();
    // The demo account holds the shared and company books: their roots show.
    EXPECT_EQ(m_dlg->GetService().GetAddressbookAuth() & 3, 3);
    ASSERT_TRUE(PumpUntil([&] { return !RootLabel(2).empty() && !RootLabel(3).empty(); }, 30s))
        << RootLabel(1) << " / " << RootLabel(2) << " / " << RootLabel(3);
    EXPECT_TRUE(LogHas("CHalvickDlg::ReadAgainWhatWasMissed()"));
    Shot(*m_dlg, "outage_first_login_healed");
}

// The program starts while the service is away, as on a PC that starts it
// before its network is up: the operator control's stand-in reports the lost
// link as soon as it starts, before the main window listens for its events.
// Once the service is back, a login completes: its Login and Connect events
// are handled and the main window comes.
// Ends each message box the operation shows, keeping its text, after
// handing the text to onBox (which runs while the box is still up).
class BoxWatcher {
public:
    explicit BoxWatcher(std::function<void(const std::string &)> onBox)
    {
        m_timer.Bind(wxEVT_TIMER, [this, onBox = std::move(onBox)](wxTimerEvent &) {
            if (auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow())) {
                boxes.push_back(box->GetMessage().utf8_string());
                onBox(boxes.back());
                box->EndModal(wxID_OK);
            }
        });
        m_timer.Start(50);
    }
    ~BoxWatcher() { m_timer.Stop(); }
    std::vector<std::string> boxes;

private:
    wxTimer m_timer;
};

class ServiceAwayAtStartTest : public OutageTest {
protected:
    void SeedSimulator() override { m_sim.Kill(); }
};

TEST_F(ServiceAwayAtStartTest, ALoginOnceTheServiceIsBackCompletes)
{
    // The saved login's failure may be told in a box (when the request went
    // out before the link was known to be down), which the user closes.
    BoxWatcher boxes([](const std::string &) {});
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return LogHas("does not answer"); }, 30s));
    const auto loginWindowWaits = [&] {
        CLoginDlg *login = m_dlg->LoginWindow();
        wxWindow *button = login ? login->FindWindow(CLoginDlg::IDC_BTN_LOGIN) : nullptr;
        return login && login->IsShown() && button && button->IsEnabled() && !m_dlg->IsLogined();
    };
    // The saved login's own attempt met no service (the login window may
    // show before that attempt starts).
    ASSERT_TRUE(PumpUntil([&] { return LogHas("CHalvickDlg::Tellane_Login() Start.") && loginWindowWaits(); }, 60s));
    EXPECT_FALSE(LogHas("OnEvent_Tellane_Login() nResult=200"));
    EXPECT_LE(boxes.boxes.size(), 1u) << "the saved login's failure is told once at most";

    m_sim.Restart();
    m_dlg->LoginWindow()->OnBnClicked_btnLogin();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && LogHas("CHalvickDlg::LoadData() End."); }, 90s))
        << "login event: " << LogHas("OnEvent_Tellane_Login() nResult=200")
        << ", connect event: " << LogHas("CHalvickDlg::OnEvent_Tellane_Connect() nResult=1");
    EXPECT_TRUE(LogHas("CHalvickDlg::OnEvent_Tellane_Connect() nResult=1"));
    EXPECT_TRUE(m_dlg->IsShown());
    // The login window goes once the login request has returned.
    EXPECT_TRUE(PumpUntil([&] { return !m_dlg->LoginWindow()->IsShown(); }, 30s));
    Shot(*m_dlg, "outage_service_away_at_start_logged_in");
}

class SendOutageTest : public OutageTest {
protected:
    // Stored sent messages to those numbers.
    int StoredSent(const std::set<std::string> &numbers)
    {
        SmsLogSearchFilter filter;
        filter.nSmsDirect = 1;
        CSmsLogTbDataList list;
        if (m_dlg->GetDB().SmsLog_Search(filter, SmsLogOrder::None, list) != 0)
            return -1;
        int n = 0;
        for (const auto &rec : list.m_listData)
            n += numbers.count(rec->m_strCalleePhone) != 0 && rec->m_nSmsKind == 2 ? 1 : 0;
        return n;
    }
};

TEST_F(SendOutageTest, MessagesSentJustBeforeAnOutageReachTheHistoryWhenTheServiceIsBack)
{
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 30s));
    CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !panel->GetReplyPhoneText().empty(); }, 10s)) << "the panel knows its lines";

    std::set<std::string> numbers;
    std::vector<CAddressbookTree_Item_Data> items;
    for (int i = 0; i < 20; ++i) {
        const std::string number = "0107777" + std::to_string(1000 + i);
        numbers.insert(number);
        items.push_back(MakeNumberRecipient(number, number));
    }
    panel->AddRecipients(items);
    ASSERT_EQ(panel->Recipients().Count(), 20);
    panel->SetSmsMsg("정전 전에 보낸 문자");

    // The service takes the send and answers it, and dies while the program
    // tells the user, before it fetches what it sent.
    {
        BoxWatcher watcher([&](const std::string &text) {
            if (text == "문자발송 요청을 완료하였습니다.")
                m_sim.Kill();
        });
        panel->OnBnClicked_btnSend();
        EXPECT_EQ(watcher.boxes, std::vector<std::string>{"문자발송 요청을 완료하였습니다."});
    }
    ASSERT_FALSE(m_sim.Running());
    EXPECT_EQ(StoredSent(numbers), 0);
    EXPECT_EQ(m_dlg->GetService().Gaps().OwedMessages(), (std::map<int, int>{{2, 20}}));
    // The lines known before stay while the service cannot be asked.
    EXPECT_EQ(m_dlg->GetService().GetUserPhoneList().GetCount(), 2);

    m_sim.Restart();
    ASSERT_TRUE(PumpUntil([&] { return StoredSent(numbers) == 20; }, 60s)) << StoredSent(numbers);
    EXPECT_TRUE(m_dlg->GetService().Gaps().Empty()) << m_dlg->GetService().Gaps().Describe();
    Shot(*m_dlg, "outage_sent_messages_fetched");
}

class BookRedownloadOutageTest : public OutageTest {
protected:
    static constexpr int kSharedEntries = 5000;
    // Entries the service gained without telling the program, so that the
    // stored book and the service's differ until the re-download is done.
    static constexpr int kUntold = 10;

    void SeedSimulator() override
    {
        Json::Value seed(Json::objectValue);
        seed["kind"] = 2;
        seed["count"] = kSharedEntries;
        AdminOk("seed-addresses", seed);
    }
    int SharedStored()
    {
        int n = -1;
        m_dlg->GetDB().Address_GetCount(2, -1, &n);
        return n;
    }
    // The program logged in, its shared book loaded, then the service's
    // book grows behind its back.
    void StartWithSharedBook()
    {
        StartProgram();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown(); }, 60s));
        ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 60s));
        ASSERT_EQ(SharedStored(), kSharedEntries);
        Json::Value more(Json::objectValue);
        more["kind"] = 2;
        more["count"] = kUntold;
        AdminOk("seed-addresses", more);
    }
    std::string RedownloadLog()
    {
        std::istringstream in(LogText());
        std::string out;
        for (std::string line; std::getline(in, line);)
            if (line.find("ReSync") != std::string::npos || line.find("BatchProcess") != std::string::npos ||
                line.find("Connect") != std::string::npos || line.find("ReadAgain") != std::string::npos)
                out += line + "\n";
        return out;
    }
    struct Case {
        bool bAnswerLost;
    };
    void PlayCut(const Case &c);
    // 공유주소록 다시 내려받기 on the shared root, answered 예.
    std::vector<std::string> AskForSharedBookAgain()
    {
        CAddressbookMngDlg *page = m_dlg->AddressbookPage();
        EXPECT_NE(page, nullptr);
        if (!page)
            return {};
        AbTreeNode *root = page->Tree().Model().Root(2);
        EXPECT_NE(root, nullptr);
        page->Tree().Model().Select(root);
        MessageBoxAnswerer yes(wxID_YES);
        page->View().OnTreeCommand(AbCmd::kReSync);
        return yes.boxes;
    }
};

TEST_F(BookRedownloadOutageTest, ARedownloadReplacesTheStoredBookOnceTheCopyIsWhole)
{
    StartWithSharedBook();
    const std::vector<std::string> boxes = AskForSharedBookAgain();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("주소록 건 수가 매우 많아", 0), 0u) << boxes[0];
    EXPECT_EQ(SharedStored(), kSharedEntries) << "kept while the copy comes";
    ASSERT_TRUE(PumpUntil([&] { return SharedStored() == kSharedEntries + kUntold; }, 120s)) << SharedStored();
    EXPECT_FALSE(m_dlg->GetService().Addressbook().IsRedownloadPending(2));
    ASSERT_TRUE(PumpUntil([&] { return RootLabel(2) == "공유주소록 (5010)"; }, 30s)) << RootLabel(2);
    EXPECT_EQ(m_sim.LogLinesWith("call ReSyncAddress "), 1);
    Shot(*m_dlg, "outage_book_redownload_done");
}

// The service dies as it answers the request (the answer is lost with it),
// or just after the program has its answer, while the book streams.
void BookRedownloadOutageTest::PlayCut(const Case &c)
{
    {
        StartWithSharedBook();
        const int nRequestsBefore = m_sim.LogLinesWith("call ReSyncAddress ");
        if (c.bAnswerLost)
            m_sim.KillOnLogLine("call ReSyncAddress ");
        const std::vector<std::string> boxes = AskForSharedBookAgain();
        if (c.bAnswerLost) {
            ASSERT_TRUE(PumpUntil([&] { return m_sim.KilledYet(); }, 30s));
            // Whether the answer left before the kill is the machine's race;
            // lost, it is told, and the rest goes the same way.
            ASSERT_LE(boxes.size(), 2u);
            if (boxes.size() == 2) {
                EXPECT_EQ(boxes[1], "'공유주소록 다시 내려받기' 요청 실패하였습니다.\n에러번호 = -1001\n\n서버와 다시 "
                                    "연결되면 '공유주소록 다시 내려받기'를 이어서 합니다.");
            }
        } else {
            EXPECT_EQ(boxes.size(), 1u);
            ASSERT_TRUE(LogHas("다시 내려받기 시작"));
            m_sim.Kill();
        }
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetService().GetConnectStatus() != kConnectConnected; }, 60s));
        // The program knows the copy is cut, and whatever of the stream came
        // has been gathered aside.
        CAddressbookSync &sync = m_dlg->GetService().Addressbook().Sync();
        ASSERT_TRUE(PumpUntil([&] { return sync.Redownload().LinkLost() && sync.QueuedCount() == 0; }, 60s))
            << RedownloadLog();
        EXPECT_EQ(SharedStored(), kSharedEntries);
        EXPECT_TRUE(m_dlg->GetService().Addressbook().IsRedownloadPending(2));
        EXPECT_EQ(RootLabel(2), "공유주소록 (5000)");
        Shot(*m_dlg, std::string("outage_book_redownload_cut_") + (c.bAnswerLost ? "answer" : "stream"));

        m_sim.Restart();
        ASSERT_TRUE(PumpUntil([&] { return SharedStored() == kSharedEntries + kUntold; }, 120s))
            << SharedStored() << "\n"
            << RedownloadLog();
        EXPECT_FALSE(m_dlg->GetService().Addressbook().IsRedownloadPending(2));
        ASSERT_TRUE(PumpUntil([&] { return RootLabel(2) == "공유주소록 (5010)"; }, 30s)) << RootLabel(2);
        EXPECT_EQ(m_sim.LogLinesWith("call ReSyncAddress "), nRequestsBefore + 2)
            << "asked for again once the service was back";
        Shot(*m_dlg, std::string("outage_book_redownload_finished_") + (c.bAnswerLost ? "answer" : "stream"));
    }
}

TEST_F(BookRedownloadOutageTest, ARedownloadKilledAsItIsAnsweredKeepsTheStoredBookAndFinishesWhenTheServiceIsBack)
{
    PlayCut({true});
}

TEST_F(BookRedownloadOutageTest, ARedownloadWhoseStreamAnOutageCutKeepsTheStoredBookAndFinishesWhenTheServiceIsBack)
{
    PlayCut({false});
}

class MemoOutageTest : public OutageTest {
protected:
    void SeedSimulator() override
    {
        Json::Value history(Json::objectValue);
        history["calls"] = 5;
        history["messages"] = 0;
        AdminOk("seed-history", history);
    }
    int64_t SomeCall()
    {
        CppSQLite3Query q;
        if (!m_dlg->GetDB().ExecSelect(q, "SELECT MAX(nCallLogNo) FROM CallLog WHERE szUserID = ?",
                                       {std::string(hvsim::kDemoUser)}) ||
            q.eof())
            return 0;
        return q.getInt64Field(0);
    }
    int SharedMemosOf(int64_t llCall)
    {
        int n = -1;
        m_dlg->GetDB().GetCount_ByQuery(
            "SELECT COUNT(*) FROM CallMemo WHERE szUserID = ? AND nMemoType = 2 AND nCallLogNo = ?",
            {std::string(hvsim::kDemoUser), static_cast<long long>(llCall)}, &n);
        return n;
    }
    // The memo editor opened for a new memo of the call, filled as a shared memo.
    CCallMemoInputDlg *WriteSharedMemo(int64_t llCall, const std::string &title, const std::string &text)
    {
        m_dlg->GetService().CallLog().CallMemoMod(0, llCall, "정전 통화", "");
        CCallMemoInputDlg *editor = nullptr;
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *e = dynamic_cast<CCallMemoInputDlg *>(w))
                editor = e;
        if (!editor)
            return nullptr;
        static_cast<wxRadioButton *>(editor->FindWindow(1132))->SetValue(true);
        static_cast<wxTextCtrl *>(editor->FindWindow(1128))->SetValue(wxString::FromUTF8(title));
        static_cast<wxTextCtrl *>(editor->FindWindow(1052))->SetValue(wxString::FromUTF8(text));
        return editor;
    }
};

// A shared memo saved while the service is gone: the editor says the link
// was lost and what happens next, keeps the memo, and a save once the
// service is back stores it once.
TEST_F(MemoOutageTest, ASharedMemoSavedDuringAnOutageIsToldAndStoredOnceWhenTheServiceIsBack)
{
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 60s));
    const int64_t llCall = SomeCall();
    ASSERT_GT(llCall, 0);
    const int nMemosBefore = Rows("CallMemo");

    m_sim.Kill();
    CCallMemoInputDlg *editor = WriteSharedMemo(llCall, "정전 중 메모", "연결이 끊긴 동안 쓴 메모");
    ASSERT_NE(editor, nullptr);
    const std::string told = "통화메모 등록 요청에 실패했습니다.\n\n에러번호 = -101 (-1001)\n\n서버와의 연결이 끊어져 "
                             "요청이 처리되었는지 알 수 없습니다.\n서버와 다시 연결되면 공유 통화메모를 다시 "
                             "내려받습니다. 통화메모 목록에서 확인한 뒤 반영되지 않았으면 다시 저장하십시오.";
    for (int attempt = 0; attempt < 2; ++attempt) {
        BoxWatcher watcher([](const std::string &) {});
        editor->OnBnClicked_btnOk();
        EXPECT_EQ(watcher.boxes, std::vector<std::string>{told}) << "attempt " << attempt;
    }
    EXPECT_TRUE(editor->IsShown()) << "the memo stays in the editor";
    EXPECT_TRUE(m_dlg->GetService().Gaps().Has(SessionGap::CallMemos));
    EXPECT_EQ(Rows("CallMemo"), nMemosBefore);
    Shot(*editor, "outage_memo_kept_in_editor");

    m_sim.Restart();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetService().Gaps().Empty(); }, 90s))
        << m_dlg->GetService().Gaps().Describe();
    {
        BoxWatcher watcher([](const std::string &) {});
        editor->OnBnClicked_btnOk();
        EXPECT_TRUE(watcher.boxes.empty()) << watcher.boxes.front();
    }
    ASSERT_TRUE(PumpUntil([&] { return SharedMemosOf(llCall) == 1; }, 60s)) << SharedMemosOf(llCall);
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(m_sim.LogLinesWith("call NewCallMemo "), 1);
    CCallLogTbData call;
    m_dlg->GetDB().CallLog_Get(llCall, call);
    CCallMemoTbData memo;
    ASSERT_EQ(m_dlg->GetDB().CallMemo_Get(call.m_llCallMemoNo, memo), 0);
    EXPECT_EQ(memo.m_strMemoTitle, "정전 중 메모");
    m_dlg->MainArea()->OnBnClicked_btnCallMemo();
    ASSERT_TRUE(PumpUntil([] { return FindCallMemoPage() && FindCallMemoPage()->IsShownOnScreen(); }, 30s));
    PumpUntil([] { return false; }, 300ms);
    Shot(*m_dlg, "outage_memo_stored_after");
}

class MemoDownloadOutageTest : public OutageTest {
protected:
    static constexpr int kMemos = 5;
    void SeedSimulator() override
    {
        for (int i = 0; i < kMemos; ++i) {
            Json::Value call(Json::objectValue);
            call["caller"] = "0105555000" + std::to_string(i);
            call["callee"] = "0212345678";
            call["id"] = Json::Int64(9100 + i);
            AdminOk("add-call", call);
            Json::Value memo(Json::objectValue);
            memo["call"] = Json::Int64(9100 + i);
            memo["title"] = "공유 메모 " + std::to_string(i);
            AdminOk("add-shared-memo", memo);
        }
    }
};

// The service dies while the login reads its histories, before the shared
// memos: their count fails (the control then answers 0, as many as the
// empty local table holds), and they are read once the service is back,
// each once and linked to its call.
TEST_F(MemoDownloadOutageTest, SharedMemosTheLoginCouldNotReadComeOnceWhenTheServiceIsBack)
{
    m_sim.KillOnLogLine("call GetSmsCount ");
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return m_sim.KilledYet(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg && LogHas("CHalvickDlg::LoadData() End."); }, 60s));
    EXPECT_EQ(Rows("CallMemo"), 0);
    EXPECT_TRUE(m_dlg->GetService().Gaps().Has(SessionGap::CallMemos)) << m_dlg->GetService().Gaps().Describe();

    m_sim.Restart();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetService().Gaps().Empty(); }, 90s))
        << m_dlg->GetService().Gaps().Describe();
    EXPECT_EQ(Rows("CallMemo"), kMemos);
    int nLinked = -1;
    m_dlg->GetDB().GetCount_ByQuery("SELECT COUNT(*) FROM CallLog WHERE szUserID = ? AND nCallMemoNo > 0",
                                    {std::string(hvsim::kDemoUser)}, &nLinked);
    EXPECT_EQ(nLinked, kMemos);
}

class RecordingOutageTest : public OutageTest {
protected:
    static constexpr int64_t kCall = 7400;
    static constexpr int kRecordings = 3;
    static constexpr int64_t kAudioBytes = 3 * 1024 * 1024;

    void SeedSimulator() override
    {
        const std::string day = wxDateTime::Now().Format("%Y-%m-%d").utf8_string();
        for (int i = 0; i < kRecordings; ++i) {
            Json::Value body(Json::objectValue);
            body["callNo"] = std::to_string(kCall);
            body["recordingId"] = i;
            body["caller"] = "01011112222";
            body["callee"] = "0212345678";
            body["callTime"] = day + " 10:00:00";
            body["beginTime"] = day + " 10:0" + std::to_string(i) + ":00";
            body["endTime"] = day + " 10:0" + std::to_string(i + 1) + ":05";
            body["audioBytes"] = Json::Int64(kAudioBytes);
            AdminOk("add-recording", body);
        }
    }
    // Every name in the folder, with the size of its file.
    std::map<std::string, std::uintmax_t> Saved() const
    {
        std::map<std::string, std::uintmax_t> files;
        for (const auto &entry : fs::directory_iterator(m_target.Path()))
            files[entry.path().filename().string()] = entry.file_size();
        return files;
    }
    // The whole files: each name a recording's, each at least as large as
    // the service's audio.
    bool OnlyWholeRecordings() const
    {
        for (const auto &[name, size] : Saved())
            if (name.empty() || name[0] == '.' || name.size() < 4 || name.substr(name.size() - 4) != ".mp3" ||
                size < static_cast<std::uintmax_t>(kAudioBytes))
                return false;
        return true;
    }
    hvsim_test::TempFolder m_target;
};

// The service dies while the download window fetches the recordings: the
// rows it could not fetch fail with their retry mark, the folder holds only
// whole recordings, and a retry once the service is back saves the rest.
TEST_F(RecordingOutageTest, ADownloadCutByAnOutageLeavesOnlyWholeFilesAndARetryWorksWhenTheServiceIsBack)
{
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 60s));
    CServiceRecordingSource source(m_dlg->GetService(), m_dlg->GetDB(), m_log,
                                   [] { return std::string(hvsim::kDemoUser); });
    CDayOfWeekText days;
    std::vector<RecordDownloadItem> items;
    ASSERT_TRUE(AddCallSoundItems(source, days,
                                  {kCall, "0212345678", "01011112222",
                                   wxDateTime::Now().Format("%Y-%m-%d").utf8_string() + " 10:00:00"},
                                  items));
    ASSERT_EQ(items.size(), static_cast<size_t>(kRecordings));

    auto *dlg = new CRecordDownloadDlg(m_dlg, source);
    for (const auto &item : items)
        dlg->AddDownloadItem(item.strFileName, item.strPeerPhone, item.strTitle, item.strCallLogNo, item.nRecordingId);
    dlg->m_strTargetFolder = m_target.Path().string() + "/";
    dlg->SetWorkerOptions({0ms, 500ms});
    std::vector<std::string> asked;
    dlg->SetAsk([&](const std::string &text, long) {
        asked.push_back(text);
        return wxID_OK;
    });
    // The first recording is answered, then the service is gone.
    m_sim.KillOnLogLine("call GetRecordFile ");
    dlg->SetOnBatchEnd([&](int nResult) {
        EXPECT_EQ(nResult, 0);
        EXPECT_TRUE(m_sim.KilledYet());
        std::vector<int> failed;
        for (int r = 0; r < kRecordings; ++r)
            if (dlg->CellText(r, 3) == "실패")
                failed.push_back(r);
        ASSERT_FALSE(failed.empty());
        EXPECT_EQ(Saved().size(), static_cast<size_t>(kRecordings) - failed.size());
        EXPECT_TRUE(OnlyWholeRecordings());
        EXPECT_TRUE(asked.empty()) << "the batch tells its failures in its rows";
        PumpUntil([&] { return dlg->IsShownOnScreen(); }, 10s);
        Shot(*dlg, "outage_recording_download_cut");

        m_sim.Restart();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetService().GetConnectStatus() == kConnectConnected; }, 60s));
        for (int r : failed) {
            dlg->ClickCell(r, 4);
            EXPECT_EQ(dlg->CellText(r, 3), "완료") << "row " << r;
        }
        EXPECT_TRUE(asked.empty()) << asked.front();
        EXPECT_EQ(Saved().size(), static_cast<size_t>(kRecordings));
        EXPECT_TRUE(OnlyWholeRecordings());
        // The reconnect brought the main window and its notice up over it.
        dlg->Raise();
        PumpUntil([] { return false; }, 300ms);
        Shot(*dlg, "outage_recording_download_retried");
        dlg->OnBnClicked_btnExit();
    });
    EXPECT_EQ(dlg->DoModal(), wxID_OK);
    dlg->Destroy();
}

// A backup whose upload the outage cuts keeps its changes pending, so the
// next run after the service is back uploads them; a download for a restore
// cut the same way fails with its number and changes nothing stored.
TEST_F(OutageTest, ABackupOrARestoreCutByAnOutageLosesNothingAndWorksOnceTheServiceIsBack)
{
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 60s));
    m_dlg->UserOptions().m_nUseUserDataBackup = 1;
    CTodoMemoTbData memo;
    memo.m_strUserID = hvsim::kDemoUser;
    memo.m_strTodoMemo = "정전 전 할일";
    ASSERT_EQ(m_dlg->GetDB().TodoMemo_Add(&memo), 0);

    m_sim.KillOnLogLine("userdata upload");
    const int nCut = m_dlg->UserDataServer_BackupProcess(false, false, false);
    ASSERT_TRUE(m_sim.KilledYet());
    EXPECT_EQ(Rows("TodoMemo"), 1);

    CDecryptedBackupFolder scratch(m_folder.Path().string());
    std::string path;
    int detail = 0;
    EXPECT_NE(m_dlg->UserDataServer_DownloadFile("TodoMemo", scratch, path, detail), 0) << "no service to ask";
    EXPECT_EQ(Rows("TodoMemo"), 1);

    m_sim.Restart();
    // An upload whose answer the outage took is sent again; one that was
    // answered leaves nothing to send.
    const int nAgain = m_dlg->UserDataServer_BackupProcess(false, false, false);
    EXPECT_TRUE((nCut == -202 && nAgain == 0) || (nCut == 0 && nAgain == 11)) << nCut << " then " << nAgain;
    ASSERT_EQ(m_dlg->UserDataServer_DownloadFile("TodoMemo", scratch, path, detail), 0) << detail;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(Utf8ToCp949("정전 전 할일")), std::string::npos);
}

} // namespace
