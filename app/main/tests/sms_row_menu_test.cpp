// The message history's rows have their menu, as the call history's have:
// a right click on a row of 문자내역, made through the display server as the
// user's, opens the row's menu on every tab; its 통화/문자 수신 차단 opens the
// blocking window on the message's other party, whose save blocks the number
// on the service.
#include "CAddressBlockDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "MainSmsLogPage.h"
#include "MainWindowIds.h"
#include "list_row_layout.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "popup_menu_probe.h"

#include <wx/checklst.h>

#include <set>

namespace {

using namespace main_window_test;
using namespace popup_menu_probe;

constexpr char kOffice[] = "0212345678";
constexpr char kOfficeHv[] = "07045671001";
constexpr char kMobile[] = "01012345678";

// The other parties of the account's messages, one for each tab.
constexpr char kKnown[] = "01077778888"; // received, an entry of the shared book
constexpr char kStranger[] = "01055556666"; // received
constexpr char kSentTo[] = "01044443333";
constexpr char kReservedTo[] = "01033332222";
constexpr char kFailedTo[] = "01022221111";
constexpr char kBlocked[] = "01066665555"; // blocked by the service
constexpr char kKnownName[] = "거래처 김부장";

constexpr char kBlockEntry[] = "통화/문자 수신 차단";

class SmsRowMenuTest : public MainWindowAutoLoginTest {
protected:
    void BeforeStart() override
    {
        MainWindowAutoLoginTest::BeforeStart();
        AdminOk("change-address", {{"mode", 0}, {"name", kKnownName}, {"mobile", kKnown}});
        AdminOk("add-message", {{"caller", kKnown}, {"callee", kOfficeHv}, {"message", "견적 문의드립니다"},
                                {"time", "2026-12-01 09:00:00"}});
        AdminOk("add-message", {{"caller", kStranger}, {"callee", kOfficeHv}, {"message", "안녕하세요"},
                                {"time", "2026-12-01 10:00:00"}});
        AdminOk("add-message", {{"caller", kOfficeHv}, {"callee", kSentTo}, {"kind", 2}, {"message", "회의 안내"},
                                {"time", "2026-12-01 11:00:00"}});
        AdminOk("add-message", {{"caller", kOfficeHv}, {"callee", kFailedTo}, {"kind", 5}, {"message", "실패 안내"},
                                {"time", "2026-12-01 12:00:00"}});
        AdminOk("add-message", {{"caller", kOfficeHv}, {"callee", kReservedTo}, {"kind", 6}, {"message", "예약 안내"},
                                {"time", "2026-12-01 13:00:00"}, {"reserve", "2030-01-01 09:00:00"},
                                {"groupNo", 77}});
        AdminOk("add-message", {{"caller", kBlocked}, {"callee", kOfficeHv}, {"message", "광고 문자"}, {"block", 1},
                                {"time", "2026-12-01 14:00:00"}});
    }
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        ShowAndRaise(m_dlg.get());
    }
    Json::Value AdminOk(const char *command, std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        const hvsim_test::Answer a = m_admin.Admin(command, hvsim_test::UserBody(hvsim::kDemoUser, members));
        EXPECT_EQ(a.status, 200) << command << " " << a.body;
        return a.body;
    }
    // The service's block list entries of a number: "line kind mode".
    std::set<std::string> BlockedOnService(const std::string &number)
    {
        std::set<std::string> out;
        const Json::Value listed = AdminOk("block-list", {});
        for (const Json::Value &e : listed["entries"])
            if (e["number"].asString() == number)
                out.insert(e["line"].asString() + " " + e["kind"].asString() + " " + e["mode"].asString());
        return out;
    }

    CSmsLogMngDlg *Page() { return FindSmsLogPage(); }
    // 문자내역, then one of its tabs, by the pointer.
    void OpenTab(const char *caption, int nKind)
    {
        if (Page() == nullptr || !Page()->IsShownOnScreen()) {
            ClickOn(*m_dlg->MainArea()->FindWindow(IDC_MAINAREA_TAB_FIRST + 2));
            ASSERT_TRUE(PumpUntil([&] { return Page() != nullptr && Page()->IsShownOnScreen(); }, 10s));
        }
        auto *tab = dynamic_cast<CHoverButton *>(wxWindow::FindWindowByName(wxString::FromUTF8(caption), Page()));
        ASSERT_NE(tab, nullptr) << caption;
        ClickOn(*tab);
        ASSERT_TRUE(PumpUntil([&] { return Page()->LogKind() == nKind; }, 10s)) << caption;
    }
    // The shown row whose other party is that number; -1 for none.
    int RowOf(const std::string &peer)
    {
        CSmsLogRowSource &rows = Page()->View().Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i) {
            const CSmsLogTbData &sms = *rows.Record(i);
            if ((sms.m_nSmsDirect == 1 ? sms.m_strCalleePhone : sms.m_strCallerPhone) == peer)
                return i;
        }
        return -1;
    }
    // Where a row shows its other party, on the screen: a right click there
    // meets no button of the row.
    wxPoint PeerTextOf(int nIndex)
    {
        CQListPageDlg &page = Page()->View().List().Page();
        const wxRect row = page.RowArea(nIndex);
        const RowRect peer = LayoutListRow(Page()->View().Rows().Row(nIndex), row.width).peer;
        return page.ClientToScreen(row.GetPosition() + wxPoint(peer.x + peer.w / 2, peer.y + peer.h / 2));
    }
    // The row of that number on the tab, once the list shows it, scrolled
    // into the page's sight whole.
    int WaitForRow(const std::string &peer)
    {
        int nIndex = -1;
        CQListPageDlg &page = Page()->View().List().Page();
        PumpUntil(
            [&] {
                nIndex = RowOf(peer);
                if (nIndex < 0)
                    return false;
                const wxRect area = page.RowArea(nIndex);
                if (!area.IsEmpty() && area.GetBottom() < page.GetClientSize().y)
                    return true;
                page.ScrollToRow(static_cast<size_t>(nIndex - page.FirstIndex()));
                return false;
            },
            10s);
        return nIndex;
    }
    // The menu is left as a picture with the main window behind it.
    std::function<void(wxMenu &)> ShootMenu(const std::string &name)
    {
        return [this, name](wxMenu &menu) {
            SyncWithDisplay();
            wxYield();
            wxRect shown = m_dlg->GetScreenRect();
            for (wxMenuItem *item : menu.GetMenuItems())
                shown.Union(MenuEntryOnScreen(*item));
            SaveWindowScreenshot(shown, TestOutputFolder() + "/" + name + ".png");
        };
    }
};

// The menu of a message row as the test reads it (popup_menu_probe's texts).
std::vector<std::string> MessageMenu(bool bHasEntry, const std::vector<std::string> &thanks)
{
    std::vector<std::string> out = {"전화걸기", "문자 보내기", "문자 내용 전달하기", "땡큐 문자 보내기"};
    for (const std::string &thank : thanks)
        out.push_back("땡큐 문자 보내기 > " + thank);
    out.push_back("땡큐 문자 보내기 > -");
    out.push_back("땡큐 문자 보내기 > 땡큐 문자 설정");
    out.push_back("-");
    out.push_back(bHasEntry ? "프로필 보기/수정" : "프로필 보기/수정 [off]");
    out.push_back(bHasEntry ? "친구 추가 [off]" : "친구 추가");
    out.push_back("-");
    out.push_back(kBlockEntry);
    return out;
}

// Every tab's rows have the message menu: 프로필 보기/수정 for a party of
// the address book, 친구 추가 for any other; closed again unchosen.
TEST_F(SmsRowMenuTest, ARightClickOnARowOfEveryTabOpensTheMessageMenu)
{
    // The account's thank-you templates as the service keeps them: the
    // first three name the submenu's entries, a missing one reads "없음".
    std::vector<std::string> thanks;
    for (const auto &tmpl : m_dlg->GetService().GetSmsThankTemplateList().m_listData)
        if (thanks.size() < 3)
            thanks.push_back(tmpl->m_strSubject.empty() ? "없음 [off]" : tmpl->m_strSubject);
    thanks.resize(3, "없음 [off]");
    struct Case {
        const char *tab;
        int nKind;
        const char *peer;
        bool bHasEntry;
    };
    const Case cases[] = {
        {"전체", 0, kKnown, true},   {"전체", 0, kStranger, false}, {"발신", 1, kSentTo, false},
        {"수신", 2, kKnown, true},   {"예약발송", 3, kReservedTo, false}, {"실패", 4, kFailedTo, false},
        {"차단", 5, kBlocked, false},
    };
    int nShot = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tab) + " " + c.peer);
        OpenTab(c.tab, c.nKind);
        const int nIndex = WaitForRow(c.peer);
        ASSERT_GE(nIndex, 0) << "the tab shows the message";
        EXPECT_EQ(Page()->View().Rows().Record(nIndex)->m_llArNo != 0, c.bHasEntry);
        const MenuChoice menu = RightClickMenu(PeerTextOf(nIndex), {}, ShootMenu("sms_row_menu_" + std::to_string(++nShot)));
        ASSERT_TRUE(menu.bChosen) << menu.stage;
        EXPECT_EQ(menu.entries, MessageMenu(c.bHasEntry, thanks));
    }
}

// 통화/문자 수신 차단 of a message row opens the blocking window on the
// message's other party; 전체선택 and 저장 block it on every line, for calls
// and for message notifications, on the service. On 전체 and on 차단 alike.
TEST_F(SmsRowMenuTest, BlockingFromAMessageRowBlocksItsNumberOnTheService)
{
    struct Case {
        const char *tab;
        int nKind;
        const char *peer;
    };
    const Case cases[] = {{"전체", 0, kStranger}, {"차단", 5, kBlocked}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tab) + " " + c.peer);
        ASSERT_TRUE(BlockedOnService(c.peer).empty());
        OpenTab(c.tab, c.nKind);
        const int nIndex = WaitForRow(c.peer);
        ASSERT_GE(nIndex, 0) << "the tab shows the message";
        const MenuChoice menu = RightClickMenu(PeerTextOf(nIndex), EntryLabelled(kBlockEntry));
        ASSERT_TRUE(menu.bChosen) << menu.stage;

        CAddressBlockDlg *block = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            block = m_dlg->AddressBlockWindow();
            return block && block->IsShownOnScreen();
        }, 10s)) << "no blocking window";
        EXPECT_EQ(block->Number(), c.peer);
        ASSERT_EQ(block->Lines().GetCount(), 2u);
        Shot(*block, std::string("sms_row_block_") + (c.nKind == 0 ? "all" : "blocked"));
        ClickOn(*block->FindWindow(CAddressBlockDlg::IDC_CHECK_ALL));
        EXPECT_TRUE(PumpUntil([&] { return block->Lines().IsChecked(0) && block->Lines().IsChecked(1); }, 10s));
        MessageBoxAnswerer answer(MessageBoxAnswerer::Answer::Click);
        ClickOn(*block->FindWindow(CAddressBlockDlg::IDC_SAVE));
        EXPECT_TRUE(PumpUntil([&] { return !answer.boxes.empty() && InnermostModalWindow() == nullptr; }, 30s));
        EXPECT_EQ(answer.boxes, std::vector<std::string>{"차단 설정 요청을 성공하였습니다."});
        EXPECT_EQ(BlockedOnService(c.peer),
                  (std::set<std::string>{std::string(kMobile) + " 1 1", std::string(kMobile) + " 2 1",
                                         std::string(kOffice) + " 1 1", std::string(kOffice) + " 2 1"}));
    }
}

} // namespace
