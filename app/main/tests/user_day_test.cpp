// A user's day against the simulator, through the main window: calls to a
// line's operator number are kept under the line's own number (so the line
// filter finds them), a shared memo of another user names its peer, the
// first login brings the books the service holds, and an older recording
// still plays within the play's own limit.
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CImageComboBox.h"
#include "CMainAreaDlg.h"
#include "CRecordListDlg.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "MainRecordingWindows.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"

#include <ctime>

namespace {

using namespace main_window_test;

constexpr const char *kPeer = "01098765432";
constexpr const char *kOperatorNumber = "07045671001"; // the office line as the operator numbers it
constexpr const char *kOwnNumber = "0212345678";
constexpr const char *kOwnNumberShown = "02-1234-5678";

Json::Value AdminOk(hvsim_test::SimClient &admin, const char *command,
                    std::initializer_list<std::pair<const char *, Json::Value>> members)
{
    const hvsim_test::Answer a = admin.Admin(command, hvsim_test::UserBody(hvsim::kDemoUser, members));
    EXPECT_EQ(a.status, 200) << command << " " << a.body;
    return a.body;
}

// A screenshot once the window has painted what just changed: GTK draws a
// frame later, so the event loop runs a moment first (nothing is asserted on
// the time).
void SettledShot(wxWindow &window, const std::string &name)
{
    PumpUntil([] { return false; }, 500ms);
    Shot(window, name);
}

// The local time some hours ago, as the service writes call times.
std::string HoursAgo(int hours)
{
    const std::time_t t = std::time(nullptr) - static_cast<std::time_t>(hours) * 3600 - 60;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

class UserDayTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->AddressbookPage(); }, 30s));
    }
    Json::Value Admin(const char *command, std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        return AdminOk(m_admin, command, members);
    }
    CCallLogTbData StoredCall(const std::string &id)
    {
        CCallLogTbData rec;
        m_dlg->GetDB().CallLog_Get(std::stoll(id), rec);
        return rec;
    }
    CCallLogMngDlg &CallLogPage()
    {
        m_dlg->MainArea()->ShowTab(MAINTAB_CALLLOG);
        CCallLogMngDlg *page = FindCallLogPage();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Chooses a line in the page's line filter as the user does.
    void ChooseLine(CCallLogMngDlg &page, const std::string &shown)
    {
        CImageComboBox &choice = page.LineFilter();
        int index = wxNOT_FOUND;
        for (unsigned i = 0; i < choice.GetCount(); ++i)
            if (choice.GetString(i).utf8_string().find(shown) != std::string::npos)
                index = static_cast<int>(i);
        ASSERT_NE(index, wxNOT_FOUND) << shown;
        choice.SetSelection(index);
        page.OnLineFilterTimer();
    }
    // What the page's 새로고침 does once its question is answered (the page
    // refuses a refresh in its first seconds).
    void Refresh(CCallLogMngDlg &page)
    {
        m_dlg->GetService().CallLog().Download_CallLogAll(1);
        page.View().ReloadData(true);
    }
    static int RowOf(CCallLogMngDlg &page, const std::string &id)
    {
        CCallLogRowSource &rows = page.View().Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            if (rows.Record(i) && rows.Record(i)->m_llCallLogNo == std::stoll(id))
                return i;
        return -1;
    }
};

TEST_F(UserDayTest, CallsToTheLinesOperatorNumberAreKeptUnderTheLinesOwnNumber)
{
    // A call that rings the line's operator number and ends.
    const std::string live = Admin("call", {{"from", kPeer}, {"to", kOperatorNumber}, {"outcome", "missed"}})["id"].asString();
    ASSERT_TRUE(PumpUntil([&] { return StoredCall(live).m_llCallLogNo > 0 && m_dlg->IsShown(); }, 20s));
    EXPECT_TRUE(PumpUntil([&] { return StoredCall(live).m_nCallResult != 0; }, 20s)) << "the end of the call";
    EXPECT_EQ(StoredCall(live).m_strCalleePhone, kOwnNumber);
    EXPECT_EQ(StoredCall(live).m_strCallerPhone, kPeer);

    // Calls in the service's history, incoming and outgoing, that the page's
    // 새로고침 downloads.
    const std::string incoming =
        Admin("add-call", {{"caller", "01011112222"}, {"callee", kOperatorNumber}, {"kind", 3}})["id"].asString();
    const std::string outgoing =
        Admin("add-call", {{"caller", kOperatorNumber}, {"callee", "01033334444"}, {"kind", 2}})["id"].asString();
    CCallLogMngDlg &page = CallLogPage();
    Refresh(page);
    EXPECT_EQ(StoredCall(incoming).m_strCalleePhone, kOwnNumber);
    EXPECT_EQ(StoredCall(outgoing).m_strCallerPhone, kOwnNumber);
    EXPECT_EQ(StoredCall(outgoing).m_strCalleePhone, "01033334444");
    EXPECT_EQ(StoredCall(live).m_strCalleePhone, kOwnNumber) << "the download keeps the line's own number";

    // Under the line filter every one of them shows; none under the other line.
    ChooseLine(page, kOwnNumberShown);
    for (const std::string &id : {live, incoming, outgoing})
        EXPECT_GE(RowOf(page, id), 0) << id;
    SettledShot(*m_dlg, "user_day_line_filter");
    ChooseLine(page, "010-1234-5678");
    for (const std::string &id : {live, incoming, outgoing})
        EXPECT_LT(RowOf(page, id), 0) << id;
}

TEST_F(UserDayTest, AnotherUsersSharedMemoNamesThePeerAndTakesItsNumberAsTitle)
{
    const std::string call = Admin("call", {{"from", kPeer}, {"to", kOperatorNumber}, {"outcome", "missed"}})["id"].asString();
    ASSERT_TRUE(PumpUntil([&] { return StoredCall(call).m_llCallLogNo > 0; }, 20s));
    // One memo on the call the program holds, one on a call it has not seen.
    const std::string unseen =
        Admin("add-call", {{"caller", "01055556666"}, {"callee", kOperatorNumber}})["id"].asString();
    const std::string memo = Admin("add-shared-memo", {{"call", static_cast<Json::Int64>(std::stoll(call))}, {"title", "배송 문의"}})["id"].asString();
    const std::string memo2 =
        Admin("add-shared-memo", {{"call", static_cast<Json::Int64>(std::stoll(unseen))}, {"title", "견적 요청"}})["id"].asString();
    const auto stored = [&](const std::string &id) {
        CCallMemoTbData rec;
        m_dlg->GetDB().CallMemo_Get(std::stoll(id), rec);
        return rec;
    };
    ASSERT_TRUE(PumpUntil([&] { return stored(memo).m_llCallMemoNo > 0 && stored(memo2).m_llCallMemoNo > 0; }, 20s));
    EXPECT_EQ(stored(memo).m_nMemoType, 2);
    EXPECT_EQ(stored(memo).m_strPeerPhone, kPeer);
    EXPECT_NE(stored(memo).m_strCallTitle.find("010-9876-5432"), std::string::npos) << stored(memo).m_strCallTitle;
    EXPECT_EQ(stored(memo2).m_strPeerPhone, "01055556666");
    EXPECT_EQ(stored(memo2).m_strCallTitle, "010-5555-6666");

    // The shared memos downloaded whole (another login's road) name it too.
    m_dlg->GetDB().CallLog_Reset_PublicCallMemoNo();
    m_dlg->GetService().CallLog().Download_CallMemoAll_Public();
    EXPECT_EQ(stored(memo2).m_strPeerPhone, "01055556666");
    EXPECT_EQ(stored(memo2).m_strCallTitle, "010-5555-6666");
    m_dlg->MainArea()->ShowTab(MAINTAB_CALLMEMO);
    SettledShot(*m_dlg, "user_day_shared_memo");
}

TEST_F(UserDayTest, ARecordingPastTheRowsMarkStillPlaysWithinThePlaysLimit)
{
    // The office line records on plan 4000: the row marks 180 days, the play
    // allows 186.
    struct Case {
        int nHoursAgo;
        bool bPlays;
    };
    const Case cases[] = {{182 * 24, true}, {4464, true}, {4466, false}};
    std::vector<std::string> ids;
    for (const Case &c : cases) {
        const std::string when = HoursAgo(c.nHoursAgo);
        const std::string id = Admin("add-call", {{"caller", "01077778888"},
                                                  {"callee", kOwnNumber},
                                                  {"time", when},
                                                  {"recorded", 1}})["id"]
                                   .asString();
        Admin("add-recording", {{"callNo", static_cast<Json::Int64>(std::stoll(id))}, {"caller", "01077778888"}, {"callee", kOwnNumber},
                                {"callTime", when}});
        ids.push_back(id);
    }
    CCallLogMngDlg &page = CallLogPage();
    Refresh(page);
    for (size_t i = 0; i < ids.size(); ++i) {
        const int row = RowOf(page, ids[i]);
        ASSERT_GE(row, 0) << ids[i];
        EXPECT_EQ(page.View().Rows().Row(row).nRecordFileState, 0) << "marked past retention: " << ids[i];
        const auto playing = [&] {
            const CRecordListDlg *window = m_dlg->RecordingWindows().RecordListWindow();
            return window && window->CallLogNo() == std::stoll(ids[i]);
        };
        MessageBoxAnswerer answerer;
        page.View().PlayRow(row);
        if (cases[i].bPlays) {
            EXPECT_TRUE(PumpUntil(playing, 30s)) << cases[i].nHoursAgo;
            EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes.front();
            if (i == 0)
                SettledShot(*m_dlg->RecordingWindows().RecordListWindow(), "user_day_older_recording_plays");
        } else {
            PumpUntil([&] { return !answerer.boxes.empty(); }, 30s);
            EXPECT_EQ(answerer.boxes, std::vector<std::string>{"보관 기간이 만료된 레코딩입니다."});
            EXPECT_FALSE(playing());
        }
    }
}

// The first login on a fresh program folder, through the login window.
class FirstLoginTest : public MainWindowLoginTest {
protected:
    void BeforeStart() override
    {
        AdminOk(m_admin, "seed-addresses", {{"count", 500}});
        AdminOk(m_admin, "seed-addresses", {{"count", 40}, {"kind", 3}});
    }
    std::string RootLabel(int nAgType)
    {
        const AbTreeNode *root = m_dlg->AddressbookPage()->Tree().Model().Root(nAgType);
        return root ? root->strLabel : std::string();
    }
};

TEST_F(FirstLoginTest, TheFirstLoginShowsEveryBookTheServiceHolds)
{
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->AddressbookPage(); }, 60s));
    EXPECT_TRUE(PumpUntil([&] { return RootLabel(2) == "공유주소록 (500)"; }, 20s)) << RootLabel(2);
    EXPECT_EQ(RootLabel(3), "사내주소록 (40)");

    // Later changes reach the books by the service's events, and a later
    // loading fetches nothing again.
    AdminOk(m_admin, "change-address", {{"mode", 0}, {"name", "새 거래처"}, {"mobile", "01012340000"}});
    EXPECT_TRUE(PumpUntil([&] { return RootLabel(2) == "공유주소록 (501)"; }, 20s)) << RootLabel(2);
    // Both books on the screen: the shared one folded.
    CAddressbookTree &tree = m_dlg->AddressbookPage()->Tree();
    const wxRect shared = tree.TextRect(tree.Model().Root(2));
    tree.ClickAt(wxPoint(6, shared.GetTop() + shared.GetHeight() / 2)); // its fold box
    SettledShot(*m_dlg, "user_day_first_login_books");
    const auto fetches = [&] {
        const std::string log = LogText();
        size_t n = 0;
        for (size_t at = log.find("주소록 새로 받기"); at != std::string::npos; at = log.find("주소록 새로 받기", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(fetches(), 2u) << "one fetch per book at the first login";

    // A later login: the logout button (answered Yes), then the login window.
    wxTimer yes;
    yes.Bind(wxEVT_TIMER, [](wxTimerEvent &) {
        if (auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow()))
            box->EndModal(wxID_YES);
    });
    yes.Start(100);
    wxCommandEvent logout(wxEVT_BUTTON, IDC_BTN_LOGOUT);
    m_dlg->ProcessWindowEvent(logout);
    yes.Stop();
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsLogined() && Login().IsShown(); }, 20s));
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 60s));
    EXPECT_TRUE(PumpUntil([&] { return RootLabel(2) == "공유주소록 (501)"; }, 20s)) << RootLabel(2);
    EXPECT_EQ(RootLabel(3), "사내주소록 (40)");
    EXPECT_EQ(fetches(), 2u) << "a later login fetches no book again";
}

} // namespace
