// Cancelling a reserved message as the user does it, through the main window
// against the simulator: 문자 → recipients → 예약전송 → 확인 in the time
// window; then 문자내역 → 예약발송 → the row's 취소 → 예, and the result box.
// The reservation must be gone on the service and from the list, and the
// result box must say what the service did: also for a reservation sent
// meanwhile, a group whose second cancel the service refuses, a member the
// service cannot read, and a group reserved on another PC.
#include "CDeviceAreaDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CSmsDeviceDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "CSmsReserveTimeDlg.h"
#include "MainAreaTabs.h"
#include "MainSmsLogPage.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "list_row_layout.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "recipient_rows.h"

#include <map>
#include <memory>
#include <set>

namespace {

using namespace main_window_test;

constexpr char kMembersQuestion[] = "예약된 문자를 취소하시겠습니까?";
constexpr char kCancelled[] = "예약 문자 발송이 취소되었습니다.";
constexpr char kPartlyFailed[] = "예약 문자 취소에 실패한 이력이 있습니다.\n프로그램 재시작 후 다시 시도해주십시오.";
constexpr char kSentAlready[] = "이미 발송됐거나 취소된 예약 문자입니다.";
constexpr char kReserveDone[] = "예약문자발송 요청을 완료하였습니다.";
// The time window's 확인.
constexpr int kReserveTimeOk = 1056;

// Takes the time the reservation window proposes (five minutes on) with a
// click on its 확인, as the user does; its picture is saved once.
class ReserveTimeTaker {
public:
    explicit ReserveTimeTaker(std::string shot) : m_shot(std::move(shot))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { OnTimer(); });
        m_timer.Start(100);
    }
    int nTaken = 0;

private:
    void OnTimer()
    {
        auto *dlg = dynamic_cast<CSmsReserveTimeDlg *>(InnermostModalWindow());
        if (dlg == nullptr)
            return;
        wxWindow *ok = dlg->FindWindow(kReserveTimeOk);
        if (ok == nullptr || !ok->IsShownOnScreen())
            return;
        if (dlg != m_seen.get()) {
            // Pictured and clicked once it has painted itself.
            m_seen = dlg;
            m_painted = std::make_shared<bool>(false);
            dlg->Bind(wxEVT_PAINT, [painted = m_painted](wxPaintEvent &event) {
                *painted = true;
                event.Skip();
            });
            dlg->Refresh();
            return;
        }
        if (!*m_painted)
            return;
        if (dlg == m_clicked.get()) {
            // A click the display server dropped on a busy machine: the
            // button is pressed as its click would press it.
            if (++m_ticks == 150) {
                wxCommandEvent press(wxEVT_BUTTON, kReserveTimeOk);
                press.SetEventObject(ok);
                ok->ProcessWindowEvent(press);
            }
            return;
        }
        m_clicked = dlg;
        m_ticks = 0;
        ++nTaken;
        dlg->Raise();
        dlg->Update();
        SyncWithDisplay();
        if (!m_shot.empty())
            SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/" + m_shot + ".png");
        m_shot.clear();
        wxUIActionSimulator sim;
        const wxRect r = ok->GetScreenRect();
        sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        sim.MouseClick();
    }

    std::string m_shot;
    wxTimer m_timer;
    wxWeakRef<wxDialog> m_seen;
    std::shared_ptr<bool> m_painted;
    wxWeakRef<wxDialog> m_clicked;
    int m_ticks = 0;
};

class ReserveCancelRoadTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        ShowAndRaise(m_dlg.get());
    }

    hvsim_test::Answer AdminOk(const char *command, std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        const hvsim_test::Answer a = m_admin.Admin(command, hvsim_test::UserBody(hvsim::kDemoUser, members));
        EXPECT_EQ(a.status, 200) << command << " " << a.body;
        return a;
    }
    // The scheduled messages the service holds: number -> its record.
    std::map<std::string, Json::Value> ServiceReserved()
    {
        const hvsim_test::Answer listed = AdminOk("reserved-messages", {});
        std::map<std::string, Json::Value> out;
        for (const Json::Value &m : listed.body["messages"])
            out[m["id"].asString()] = m;
        return out;
    }

    // 문자, the recipients and the text, 예약전송 and the time window's 확인;
    // the numbers of the messages the service now holds for it.
    std::set<std::string> Reserve(const std::vector<std::string> &numbers, const std::string &text,
                                  const std::string &shot = {})
    {
        // 문자 shows the compose panel, or hides the strip when it shows.
        if (!m_dlg->DeviceArea()->IsSmsPanelVisible() || !m_dlg->DeviceArea()->IsShownOnScreen())
            ClickOn(*m_dlg->FindWindow(IDC_BTN_SMSPANEL));
        CSmsDeviceDlg *panel = MadeSmsDeviceOf(*m_dlg);
        EXPECT_TRUE(PumpUntil(
            [&] {
                panel = MadeSmsDeviceOf(*m_dlg);
                return panel && panel->IsShownOnScreen() && !panel->GetReplyPhoneText().empty();
            },
            10s));
        if (panel == nullptr)
            return {};
        panel->ClearRecipients();
        std::vector<CAddressbookTree_Item_Data> items;
        for (const std::string &number : numbers)
            items.push_back(MakeNumberRecipient(number, number));
        panel->AddRecipients(items);
        EXPECT_EQ(panel->Recipients().Count(), static_cast<int>(numbers.size()));
        panel->SetSmsMsg(text);
        const std::map<std::string, Json::Value> before = ServiceReserved();

        ReserveTimeTaker time(shot);
        MessageBoxAnswerer answer(MessageBoxAnswerer::Answer::Click);
        ClickOn(*panel->FindWindow(IDC_BTN_SMS_RESERVE));
        EXPECT_TRUE(PumpUntil([&] { return !answer.boxes.empty() && InnermostModalWindow() == nullptr; }, 60s));
        EXPECT_EQ(answer.boxes, std::vector<std::string>{kReserveDone});
        EXPECT_EQ(time.nTaken, 1);
        std::set<std::string> made;
        for (const auto &[id, m] : ServiceReserved())
            if (!before.count(id))
                made.insert(id);
        EXPECT_EQ(made.size(), numbers.size());
        return made;
    }

    CSmsLogMngDlg *Page() { return FindSmsLogPage(); }
    // 문자내역, then its 예약발송 tab, by the pointer.
    void OpenReservedTab()
    {
        ClickOn(*m_dlg->MainArea()->FindWindow(IDC_MAINAREA_TAB_FIRST + 2));
        ASSERT_TRUE(PumpUntil([&] { return Page() != nullptr && Page()->IsShownOnScreen(); }, 10s));
        auto *tab = dynamic_cast<CHoverButton *>(wxWindow::FindWindowByName(wxString::FromUTF8("예약발송"), Page()));
        ASSERT_NE(tab, nullptr);
        ClickOn(*tab);
        ASSERT_TRUE(PumpUntil([&] { return Page()->LogKind() == 3; }, 10s));
    }
    // The shown rows' message numbers.
    std::vector<std::string> ShownRows()
    {
        std::vector<std::string> out;
        CSmsLogRowSource &rows = Page()->View().Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            out.push_back(std::to_string(rows.Record(i)->m_llSmsLogNo));
        return out;
    }
    // The index of the shown row of one of these messages; -1 for none.
    int RowOf(const std::set<std::string> &ids)
    {
        CSmsLogRowSource &rows = Page()->View().Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            if (ids.count(std::to_string(rows.Record(i)->m_llSmsLogNo)))
                return i;
        return -1;
    }
    // The row's 취소 by the pointer; the boxes it raises are answered with
    // 예 and then 확인 (by the pointer, or as their buttons end them), each
    // saved as a picture over the main window.
    std::vector<std::string> CancelRow(int nIndex, const std::string &shot,
                                       MessageBoxAnswerer::Answer how = MessageBoxAnswerer::Answer::Click)
    {
        CQListPageDlg &page = Page()->View().List().Page();
        const wxRect rowRect = page.RowArea(nIndex);
        const ListRowLayout layout = LayoutListRow(Page()->View().Rows().Row(nIndex), rowRect.width);
        RowRect place;
        for (const RowButton &button : RowButtons(Page()->View().Rows().Row(nIndex), layout))
            if (button.hit == RowHit::ReserveCancel)
                place = button.rect;
        EXPECT_GT(place.w, 0) << "the row shows its 취소";
        if (place.w <= 0)
            return {};
        const wxPoint at =
            page.ClientToScreen(rowRect.GetPosition() + wxPoint(place.x + place.w / 2, place.y + place.h / 2));

        MessageBoxAnswerer answer(how, wxID_YES);
        int nShot = 0;
        answer.onBox = [&](CMessageBox &box) {
            box.Update();
            SaveWindowScreenshot(m_dlg->GetScreenRect().Union(box.GetScreenRect()),
                                 TestOutputFolder() + "/" + shot + "_box" + std::to_string(++nShot) + ".png");
        };
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        PumpUntil([&] { return wxGetMousePosition() == at; }, 10s);
        sim.MouseClick();
        // The last box is a result box: it has no 예.
        EXPECT_TRUE(PumpUntil(
            [&] {
                return !answer.boxes.empty() && InnermostModalWindow() == nullptr &&
                       (answer.boxes.back() != kMembersQuestion &&
                        answer.boxes.back().find("취소하시겠습니까 ?") == std::string::npos);
            },
            60s));
        EXPECT_EQ(answer.nLost, 0);
        return answer.boxes;
    }
    // Until the 예약발송 tab shows these numbers' rows (or none of them).
    bool ListShows(const std::set<std::string> &ids, bool bShown)
    {
        return PumpUntil([&] { return (RowOf(ids) >= 0) == bShown; }, 10s);
    }
    bool ServiceHolds(const std::set<std::string> &ids, size_t nExpected)
    {
        size_t n = 0;
        for (const auto &[id, m] : ServiceReserved())
            n += ids.count(id);
        return n == nExpected;
    }
};

std::string LongText()
{
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "다음 주 월요일 정기 점검 안내 ";
    return text; // over 80 bytes: a long message
}

std::vector<std::string> Numbers(const char *prefix, int nCount)
{
    std::vector<std::string> out;
    for (int i = 0; i < nCount; ++i)
        out.push_back(prefix + std::to_string(1000 + i));
    return out;
}

// The user's road: a reservation for one recipient, a short group for three
// and a long message for one and for three, each cancelled from its row; the
// service holds none of it afterwards and the tab shows it no more.
TEST_F(ReserveCancelRoadTest, TheRowsCancelRemovesTheReservationOnTheServiceAndFromTheList)
{
    struct Case {
        const char *name;
        std::vector<std::string> numbers;
        std::string text;
    };
    const Case cases[] = {
        {"single", {"01055551000"}, "내일 회의는 10시입니다"},
        {"group", Numbers("0105556", 3), "내일 회의는 11시입니다"},
        {"long", {"01055571000"}, LongText()},
        {"long_group", Numbers("0105558", 3), LongText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shot = std::string("reserve_cancel_") + c.name;
        const std::set<std::string> ids = Reserve(c.numbers, c.text, shot + "_time");
        ASSERT_EQ(ids.size(), c.numbers.size());
        OpenReservedTab();
        ASSERT_TRUE(ListShows(ids, true)) << "the tab shows the new reservation";
        Shot(*m_dlg, shot + "_before");

        const std::vector<std::string> boxes = CancelRow(RowOf(ids), shot);
        EXPECT_EQ(boxes, (std::vector<std::string>{kMembersQuestion, kCancelled}));
        EXPECT_TRUE(ServiceHolds(ids, 0)) << "the service still holds the reservation";
        EXPECT_TRUE(ListShows(ids, false)) << "the tab still shows the reservation";
        Shot(*m_dlg, shot + "_after");
    }
}

// What the user meets next: each result box says what the service did.
TEST_F(ReserveCancelRoadTest, TheResultBoxSaysWhatTheServiceDid)
{
    // Sent before the click: the service lists it as sent, no more as
    // reserved; nothing is asked.
    {
        const std::set<std::string> ids = Reserve({"01066661000"}, "곧 보낼 문자");
        ASSERT_EQ(ids.size(), 1u);
        const Json::Value m = ServiceReserved().at(*ids.begin());
        AdminOk("add-message", {{"smsNo", *ids.begin()},
                                {"kind", 2},
                                {"type", m["type"]},
                                {"caller", m["caller"]},
                                {"callee", m["callee"]},
                                {"message", m["message"]}});
        OpenReservedTab();
        ASSERT_TRUE(ListShows(ids, true));
        EXPECT_EQ(CancelRow(RowOf(ids), "reserve_cancel_sent"), std::vector<std::string>{kSentAlready});
    }
    // 33 recipients are two groups of the service (32 and 1): the second
    // cancel is refused, the box says so, and the tab shows what is left.
    {
        const std::set<std::string> ids = Reserve(Numbers("0106667", 33), "서른세 명 예약");
        ASSERT_EQ(ids.size(), 33u);
        AdminOk("fail-reserve-requests", {{"method", "CancelReserveSMS"}, {"after", 1}});
        OpenReservedTab();
        ASSERT_TRUE(ListShows(ids, true));
        EXPECT_EQ(CancelRow(RowOf(ids), "reserve_cancel_refused"),
                  (std::vector<std::string>{kMembersQuestion, kPartlyFailed}));
        EXPECT_TRUE(ServiceHolds(ids, 1));
        const std::string left = ServiceReserved().rbegin()->first;
        EXPECT_TRUE(ListShows({left}, true)) << "the tab shows the reservation the service kept";
        Shot(*m_dlg, "reserve_cancel_refused_after");
    }
    // The service cannot read the member: nothing was cancelled, so no
    // success is reported.
    {
        const std::set<std::string> ids = Reserve(Numbers("0106668", 2), "읽지 못할 예약");
        ASSERT_EQ(ids.size(), 2u);
        // The row's own read goes through, the member's fails.
        AdminOk("fail-reserve-requests", {{"method", "GetReserveSMS"}, {"after", 1}});
        OpenReservedTab();
        ASSERT_TRUE(ListShows(ids, true));
        EXPECT_EQ(CancelRow(RowOf(ids), "reserve_cancel_unread"),
                  (std::vector<std::string>{kMembersQuestion, kPartlyFailed}));
        EXPECT_TRUE(ServiceHolds(ids, 2));
        EXPECT_TRUE(ListShows(ids, true));
    }
}

// A group reserved on another PC: this PC recorded no members, so the row
// warns that the group goes as a whole, and after 예 it is gone.
class ReserveCancelElsewhereTest : public ReserveCancelRoadTest {
protected:
    void BeforeStart() override
    {
        ReserveCancelRoadTest::BeforeStart();
        for (const char *no : {"8000900001", "8000900002"}) {
            Json::Value body = hvsim_test::UserBody(hvsim::kDemoUser, {{"smsNo", no},
                                                                       {"kind", 6},
                                                                       {"type", 1},
                                                                       {"groupNo", "8000900001"},
                                                                       {"caller", "0212345678"},
                                                                       {"callee", std::string("0107777") + (no + 6)},
                                                                       {"message", "다른 PC에서 예약"},
                                                                       {"reserve", "2099-01-01 09:00:00"},
                                                                       {"absent", false}});
            ASSERT_EQ(m_admin.Admin("add-message", body).status, 200);
        }
    }
};

TEST_F(ReserveCancelElsewhereTest, AGroupReservedElsewhereGoesAsAWholeAfterTheWarning)
{
    const std::set<std::string> ids = {"8000900001", "8000900002"};
    OpenReservedTab();
    ASSERT_TRUE(ListShows(ids, true)) << "the login brought the reservation";
    Shot(*m_dlg, "reserve_cancel_elsewhere_before");
    // The group warning is wider than a box's first size; on the bare test
    // display the toolkit keeps taking pointer input only within that first
    // size, so its buttons are out of the pointer's reach there: the boxes
    // are ended as their buttons end them.
    const std::vector<std::string> boxes =
        CancelRow(RowOf(ids), "reserve_cancel_elsewhere", MessageBoxAnswerer::Answer::End);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("단체문자로 예약등록한 이력은 개별 취소되지 않으며"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[1], kCancelled);
    EXPECT_TRUE(ServiceHolds(ids, 0));
    EXPECT_TRUE(ListShows(ids, false));
    Shot(*m_dlg, "reserve_cancel_elsewhere_after");
}

} // namespace
