// The call-settings windows in the main window against the simulator: the
// per-line states and registered forwarding numbers, the call-extension and
// forced-end windows over a caller popup, number blocking and the call
// classes. Screenshots of each window are left in the build folder.
#include "CAddressBlockDlg.h"
#include "skin_picture_probe.h"
#include "CAddressInputDlg.h"
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCallClassSettingDlg.h"
#include "CCallLogMngDlg.h"
#include "CCallMemoInputDlg.h"
#include "CCallMemoMngDlg.h"
#include "CCallExtendDlg.h"
#include "CCallForceEndDlg.h"
#include "CCallSettingDlg.h"
#include "CCallSettingItemDlg.h"
#include "CCallSettingViewDlg.h"
#include "CCidDlg.h"
#include "CCidManagerDlg.h"
#include "CMainAreaDlg.h"
#include "CRadioListWnd.h"
#include "CTellaneService.h"
#include "CallSettingsWindows.h"
#include "CHoverButton.h"
#include "CImageComboBox.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "MainWindowIds.h"
#include "main_window_fixture.h"

#include <wx/checklst.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include <fstream>
#include <iterator>

namespace {

using namespace main_window_test;

constexpr const char *kOffice = "0212345678";
constexpr const char *kOfficeHv = "07045671001";
constexpr const char *kMobile = "01012345678";

class CallSettingsGuiTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->CidManager(); }, 30s));
        SetCallSettingsMessageHook([this](const std::string &text) { m_messages.push_back(text); });
    }
    void TearDown() override
    {
        SetCallSettingsMessageHook(nullptr);
        MainWindowAutoLoginTest::TearDown();
    }
    Json::Value AdminOk(const char *command, std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        const hvsim_test::Answer a = m_admin.Admin(command, hvsim_test::UserBody(hvsim::kDemoUser, members));
        EXPECT_EQ(a.status, 200) << command << " " << a.body;
        return a.body;
    }
    void Click(wxWindow *button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    const CUserPhone_Info_Data &Line(const char *number)
    {
        m_dlg->GetService().Reload_GetUserPhoneList();
        return *m_dlg->GetService().GetUserPhoneInfo(number);
    }
    CCidDlg *PopupOf(const std::string &id)
    {
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *dlg = dynamic_cast<CCidDlg *>(w); dlg && !dlg->IsBeingDeleted() && dlg->Data().llLogNo == std::stoll(id))
                return dlg;
        return nullptr;
    }
    bool LogHas(const std::string &text)
    {
        std::string all;
        for (const auto &entry : fs::recursive_directory_iterator(m_folder.Path() / "Log")) {
            std::ifstream in(entry.path());
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all.find(text) != std::string::npos;
    }
    std::string LastMessage() { return m_messages.empty() ? "" : m_messages.back(); }

    std::vector<std::string> m_messages;
};

TEST_F(CallSettingsGuiTest, LineStatesAndForwardingNumbersThroughThePage)
{
    CMainAreaDlg &area = *m_dlg->MainArea();
    Click(area.FindWindow(IDC_MAINAREA_BTN_LINESTATE));
    CCallSettingDlg *page = area.CallSettingWindow();
    ASSERT_NE(page, nullptr);
    const auto &rows = page->View().LineItems();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->ButtonCaption(), "정상통화");
    EXPECT_EQ(rows[1]->ButtonCaption(), "부재중 착전(02-1234-5678)");
    Shot(*page, "call_settings_lines");

    // A number saved in slot 0: refused with a wrong prefix, stored in display form.
    Click(page->FindWindow(CCallSettingDlg::IDC_TAB_NUMBERS));
    EXPECT_TRUE(page->Note()->IsShown());
    CCallSettingItemDlg &slot0 = *page->View().TransNoItems()[0];
    slot0.NumberBox()->SetText("080-123-4567");
    Click(slot0.ActionButton());
    EXPECT_NE(LastMessage().find("착신전환 전화번호가 올바르지 않습니다."), std::string::npos);
    slot0.NumberBox()->SetText("010-9876-5432");
    Click(slot0.ActionButton());
    EXPECT_EQ(slot0.NumberBox()->GetText(), "010-9876-5432");
    EXPECT_EQ(m_dlg->CallSettingNumbers().At(0), "01098765432");
    Shot(*page, "call_settings_numbers");

    // The office line offers both targets in sub-menus; the registered one is chosen.
    Click(page->FindWindow(CCallSettingDlg::IDC_TAB_LINES));
    CCallSettingItemDlg &office = *rows[0];
    const std::optional<CallSettingMenu> menu = office.BuildStateMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items[1].sub.size(), 1u);
    EXPECT_TRUE(office.SetLineState_UserPhone(menu->items[1].sub[0].id));
    EXPECT_EQ(office.ButtonCaption(), "착신전환(010-9876-5432)");
    EXPECT_EQ(Line(kOffice).nUserPhoneState, 1);
    EXPECT_EQ(Line(kOffice).strForwardPhone, "01098765432");

    // A network error is a failure with its text; the row keeps its state.
    AdminOk("fail-next-settings", {});
    EXPECT_FALSE(office.SetLineState_UserPhone(kCallSettingCmdFirst));
    EXPECT_NE(LastMessage().find("(1600)\n네트웍 요청 에러."), std::string::npos) << LastMessage();
    EXPECT_EQ(office.ButtonCaption(), "착신전환(010-9876-5432)");
    EXPECT_TRUE(office.SetLineState_UserPhone(kCallSettingCmdFirst));
    EXPECT_EQ(Line(kOffice).nUserPhoneState, 0);
}

TEST_F(CallSettingsGuiTest, ExtensionCancelAndForcedEndOfACallWithForcedEnd)
{
    m_dlg->UserOptions().m_nCidPopupEnable = 2;
    m_dlg->UserOptions().m_nCidPopupTime = 60;
    const std::string id = AdminOk("call", {{"from", "01077778888"}, {"to", kOfficeHv}, {"end", false}})["id"].asString();
    CCidDlg *popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (popup = PopupOf(id)) && popup->IsShown() && popup->Data().bCallEndEnable; }));
    EXPECT_TRUE(popup->IsButtonShown(IDC_CID_EXTEND));
    EXPECT_TRUE(popup->IsButtonShown(IDC_CID_FORCE_END));
    Shot(*popup, "call_end_popup");

    // The preselected "no extension" closes the window without a request.
    CCallExtendDlg *extend = popup->OpenCallExtend();
    ASSERT_NE(extend, nullptr);
    Shot(*extend, "call_extend");
    extend->ShowEndWarning();
    extend->ShowEndWarning(); // replaces the first line
    ASSERT_NE(extend->WarningLine(), nullptr);
    extend->OnBnClickedOk();
    EXPECT_FALSE(extend->IsShown());

    // "10분 연장" sends 600: the service's new end time reaches the popup.
    extend = popup->OpenCallExtend();
    extend->Choices().SetCurSel(2);
    extend->OnBnClickedOk();
    EXPECT_FALSE(extend->IsShown());
    EXPECT_TRUE(PumpUntil([&] { return popup->Data().nCallTermExecTime == 180 + 600; }));

    // The cancel turns the automatic end off.
    extend = popup->OpenCallExtend();
    extend->Choices().SetCurSel(4);
    extend->OnBnClickedOk();
    EXPECT_TRUE(PumpUntil([&] { return !popup->IsButtonEnabled(IDC_CID_EXTEND); }));

    // Nothing left to extend: the service's 301 is shown and the window stays.
    extend = popup->OpenCallExtend();
    extend->Choices().SetCurSel(1);
    extend->OnBnClickedOk();
    EXPECT_EQ(LastMessage(), "통화 연장을 실패했습니다.\n권한이 없습니다.");
    EXPECT_TRUE(extend->IsShown());
    EXPECT_TRUE(extend->OkButton().IsEnabled());

    // A second call: forced end with the line's second announcement.
    const std::string second =
        AdminOk("call", {{"from", "01055556666"}, {"to", kOfficeHv}, {"end", false}})["id"].asString();
    CCidDlg *popup2 = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (popup2 = PopupOf(second)) && popup2->Data().bCallEndEnable; }));
    CCallForceEndDlg *end = popup2->OpenCallForceEnd();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->Ments().GetItemCount(), 1 + static_cast<int>(end->m_listMentId.size()));
    Shot(*end, "call_force_end");
    end->Ments().SetCurSel(end->Ments().GetItemCount() - 1);
    end->OnBnClickedOk();
    EXPECT_EQ(end->IsShown(), false) << LastMessage();
    // The service ends the call.
    EXPECT_TRUE(PumpUntil([&] {
        return LogHas("OnEvent_Tellane_CallTerminate() sDBID=" + second);
    }));
}

TEST_F(CallSettingsGuiTest, TheForcedEndWindowOverAPopupAtTheBottomStaysOnTheScreen)
{
    // The popups stack from the bottom-right corner: a window taller than
    // the popup centred over the first one reaches below the screen.
    m_dlg->UserOptions().m_nCidPopupEnable = 2;
    m_dlg->UserOptions().m_nCidPopupTime = 60;
    ASSERT_EQ(m_dlg->UserOptions().m_nCidStartPos, 1);
    const std::string id = AdminOk("call", {{"from", "01033334444"}, {"to", kOfficeHv}, {"end", false}})["id"].asString();
    CCidDlg *popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (popup = PopupOf(id)) && popup->IsShown() && popup->Data().bCallEndEnable; }));
    const wxRect area = wxDisplay(popup).GetClientArea();
    ASSERT_TRUE(PumpUntil([&] { return popup->GetScreenRect().GetBottom() == area.GetBottom(); }))
        << "the popup sits on the work area's bottom edge: " << popup->GetScreenRect().y << "+"
        << popup->GetScreenRect().height << " in " << area.y << "+" << area.height;

    CCallForceEndDlg *end = popup->OpenCallForceEnd();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return end->IsShownOnScreen(); }));
    const wxRect placed = end->GetScreenRect();
    EXPECT_EQ(placed.GetSize(), wxSize(340, 347));
    EXPECT_TRUE(area.Contains(placed)) << "at " << placed.x << "," << placed.y << " in " << area.width << "x"
                                       << area.height;
    // Still centred across the popup, as near to it as the screen lets.
    const wxRect over = popup->GetScreenRect();
    EXPECT_EQ(placed.x, std::min(over.x + over.width / 2 - 170, area.GetRight() + 1 - 340));
    EXPECT_EQ(placed.GetBottom(), area.GetBottom());
    // The OK and cancel row the user needs is on the screen.
    EXPECT_TRUE(area.Contains(end->FindWindow(CCallForceEndDlg::IDC_OK)->GetScreenRect()));
    EXPECT_TRUE(area.Contains(end->FindWindow(CCallForceEndDlg::IDC_CANCEL)->GetScreenRect()));
    for (wxWindow *shown : {static_cast<wxWindow *>(popup), static_cast<wxWindow *>(end)}) {
        shown->Refresh();
        shown->Update();
    }
    wxYield();
    EXPECT_TRUE(SaveWindowScreenshot(over.Union(placed), TestOutputFolder() + "/call_force_end_at_bottom.png"));
    EndModalOrHide(end, wxID_CANCEL);
}

TEST_F(CallSettingsGuiTest, AForcedEndChangedByTheServiceReachesTheNextCall)
{
    m_dlg->UserOptions().m_nCidPopupEnable = 2;
    m_dlg->UserOptions().m_nCidPopupTime = 60;
    // The lines were read at login with the office line's 180 seconds; the
    // service now ends its answered calls after 300, with the notice at 250.
    ASSERT_EQ(m_dlg->GetService().GetUserPhoneInfo(kOffice)->nCallTermExecTime, 180);
    AdminOk("set-force-end", {{"line", kOffice}, {"seconds", 300}, {"notice", 250}});

    const std::string id = AdminOk("call", {{"from", "01022223333"}, {"to", kOfficeHv}, {"end", false}})["id"].asString();
    CCidDlg *popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (popup = PopupOf(id)) && popup->IsShown() && popup->Data().bCallEndEnable; }));
    EXPECT_EQ(popup->Data().nCallTermExecTime, 300);
    EXPECT_EQ(popup->Data().nCallTermNotiTime, 250);
    Shot(*popup, "call_end_popup_after_setting_change");

    // Turned off by the service: the next answered call reads the lines
    // again (within the handling of its answer) and has no countdown.
    AdminOk("set-force-end", {{"line", kOffice}, {"seconds", 0}});
    const std::string next =
        AdminOk("call", {{"from", "01022224444"}, {"to", kOfficeHv}, {"end", false}})["id"].asString();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetService().GetUserPhoneInfo(kOffice)->nCallTermExecTime == 0; }));
    CCidDlg *second = PopupOf(next);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->Data().bCallEndEnable);
    EXPECT_FALSE(second->IsButtonShown(IDC_CID_FORCE_END));
}

TEST_F(CallSettingsGuiTest, BlockingANumberReadsEveryLineAndSavesEveryRow)
{
    AdminOk("block-number", {{"line", kMobile}, {"number", "01099998888"}, {"kind", 2}});
    AdminOk("deny-call-block", {{"line", kMobile}});
    m_dlg->Popup_AddressBlock("010-9999-8888", wxRect());
    CAddressBlockDlg *block = m_dlg->AddressBlockWindow();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->Lines().GetCount(), 2u);
    EXPECT_FALSE(block->Lines().IsChecked(0));
    EXPECT_TRUE(block->Lines().IsChecked(1));
    // The body is picture 784: it shows wherever no control stands over it.
    const wxImage body = LoadSkinBitmap(IDB_BLOCK_BACKGROUND).ConvertToImage();
    ASSERT_TRUE(body.IsOk());
    ASSERT_EQ(body.GetSize(), wxSize(340, 332));
    const wxRect bare[] = {{0, 0, 340, 9},    {0, 0, 10, 332},    {330, 0, 10, 332},   {0, 322, 340, 10},
                           {10, 38, 320, 10}, {10, 68, 320, 17},  {10, 265, 320, 15}, {10, 306, 320, 16}};
    // Kept in front of what the login's end may show meanwhile (no window
    // manager keeps it above them on the test display).
    ExpectScreenShowsPicture(block->ClientToScreen(wxPoint(0, 0)), body, bare, std::chrono::seconds(20), block);
    Shot(*block, "address_block");

    // Both rows checked: the mobile line may not block calls.
    Click(block->FindWindow(CAddressBlockDlg::IDC_CHECK_ALL));
    Click(block->FindWindow(CAddressBlockDlg::IDC_SAVE));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "통화 차단 권한이 없습니다\n아래 회선은 문자 팝업 차단만 적용됩니다.\n\n차단 권한이 없는 "
                             "회선 : 010-1234-5678");

    // A read that fails for a line refuses the save and removes nothing.
    m_messages.clear();
    AdminOk("fail-next-settings", {});
    m_dlg->Popup_AddressBlock("01099998888", wxRect());
    block = m_dlg->AddressBlockWindow();
    EXPECT_TRUE(block->ReadFailed());
    Click(block->FindWindow(CAddressBlockDlg::IDC_UNCHECK_ALL));
    Click(block->FindWindow(CAddressBlockDlg::IDC_SAVE));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("저장할 수 없습니다"), std::string::npos);
    m_dlg->Popup_AddressBlock("01099998888", wxRect());
    block = m_dlg->AddressBlockWindow();
    EXPECT_FALSE(block->ReadFailed());
    EXPECT_TRUE(block->Lines().IsChecked(0));
    EXPECT_TRUE(block->Lines().IsChecked(1));

    // An entry window open on the number shows its mark; a save that
    // succeeds makes it read the lists again.
    const CAddressTbData stored = AddPersonalEntry("차단된 번호", "01099998888");
    CAddressbookTree &tree = m_dlg->AddressbookPage()->Tree();
    tree.OpenAddressInputDlg_Mod(nullptr, 1, stored.m_llArNo);
    ASSERT_EQ(tree.InputDlgCount(), 1u);
    const CAddressInputDlg &entry = *tree.InputDlgs().front();
    EXPECT_TRUE(entry.IsBlockMarkShown(0));

    // All unchecked: both kinds removed on every line.
    m_messages.clear();
    Click(block->FindWindow(CAddressBlockDlg::IDC_UNCHECK_ALL));
    Click(block->FindWindow(CAddressBlockDlg::IDC_SAVE));
    EXPECT_EQ(m_messages, std::vector<std::string>{"차단 해제 요청을 성공하였습니다."});
    EXPECT_FALSE(entry.IsBlockMarkShown(0));
    m_dlg->Popup_AddressBlock("01099998888", wxRect());
    EXPECT_FALSE(m_dlg->AddressBlockWindow()->Lines().IsChecked(0));
    EXPECT_FALSE(m_dlg->AddressBlockWindow()->Lines().IsChecked(1));
}

TEST_F(CallSettingsGuiTest, CallClassesAreNamedAndAnEmptiedOneLeavesItsCalls)
{
    m_dlg->Popup_CallClassSetting();
    CCallClassSettingDlg *editor = m_dlg->CallClassSettingWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->NameBox(1).GetText(), "통화구분명 입력");
    editor->NameBox(1).SetText("VIP 고객");
    editor->NameBox(3).SetText("민원");
    Shot(*editor, "call_classes");
    // Each class's mark, picture 851 to 858, before its name box. The
    // places are read again while waiting, and the window raised again: on
    // a busy machine the window may still be on its way to its place, and
    // the main window, still settling after the login, may come over it.
    for (int i = 0; i < 8; ++i) {
        wxWindow *marker = editor->FindWindow(1327 + i);
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_EQ(marker->GetRect(), wxRect(28, 50 + 28 * i, 10, 10)) << i;
        const unsigned mark = IDB_CALLCLASS_MARK_FIRST + static_cast<unsigned>(i);
        double share = 0;
        const bool shown = PumpUntil(
            [&] {
                share = SkinPictureShare(marker->GetScreenPosition(), mark);
                if (share <= 0.95)
                    editor->Raise();
                return share > 0.95;
            },
            15s);
        if (!shown)
            SaveWindowScreenshot(wxRect(wxGetDisplaySize()), TestOutputFolder() + "/call_classes_marks_missing.png");
        ASSERT_TRUE(shown) << i << " " << share << " at " << marker->GetScreenPosition().x << ","
                           << marker->GetScreenPosition().y;
    }
    // An open memo editor takes the names too.
    ASSERT_EQ(m_dlg->GetService().CallLog().CallMemoMod(0, 0, "새 메모", "2026-12-01 10:00:00"), 0);
    CCallMemoInputDlg *memoEditor = nullptr;
    for (wxWindow *w : m_dlg->GetChildren())
        if (auto *e = dynamic_cast<CCallMemoInputDlg *>(w))
            memoEditor = e;
    ASSERT_NE(memoEditor, nullptr);
    // The call-history page has been opened; the call-memo page not yet.
    m_dlg->MainArea()->ShowTab(MAINTAB_CALLLOG);
    ASSERT_EQ(FindCallMemoPage(), nullptr);
    editor->OnBnClickedSave();
    EXPECT_FALSE(editor->IsShown());
    EXPECT_EQ(m_dlg->CallClasses(), (std::map<int, std::string>{{1, "VIP 고객"}, {3, "민원"}}));
    // Every class list of the program offers the names at once.
    const auto choices = [](const auto &list) {
        std::vector<std::string> rows;
        for (unsigned i = 0; i < list.GetCount(); ++i)
            rows.push_back(list.GetString(i).utf8_string());
        return rows;
    };
    ASSERT_NE(FindCallLogPage(), nullptr);
    // The page opened afterwards reads the names as it is made.
    m_dlg->MainArea()->ShowTab(MAINTAB_CALLMEMO);
    ASSERT_NE(FindCallMemoPage(), nullptr);
    EXPECT_EQ(choices(FindCallLogPage()->ClassFilter()),
              (std::vector<std::string>{" 통화구분", " VIP 고객", " 민원"}));
    const std::vector<std::string> memoClasses = choices(FindCallMemoPage()->ClassFilter());
    EXPECT_TRUE(std::any_of(memoClasses.begin(), memoClasses.end(),
                            [](const std::string &row) { return row.find("민원") != std::string::npos; }));
    EXPECT_EQ(memoEditor->Core().CallClassNames(), m_dlg->CallClasses());

    CCallLogTbData call;
    call.m_llCallLogNo = 424242;
    call.m_nCallDirect = 2;
    call.m_strCallTime = "2026-12-01 10:00:00";
    call.m_strCallerPhone = "01099990000";
    call.m_strCalleePhone = kOffice;
    ASSERT_EQ(m_dlg->GetDB().CallLog_Add(call), 0);
    ASSERT_EQ(m_dlg->GetDB().CallClass_Set(424242, 3), 0);

    m_dlg->Popup_CallClassSetting();
    editor = m_dlg->CallClassSettingWindow();
    EXPECT_EQ(editor->NameBox(3).GetText(), "민원");
    editor->NameBox(3).SetText("");
    editor->OnBnClickedSave();
    EXPECT_EQ(m_dlg->CallClasses(), (std::map<int, std::string>{{1, "VIP 고객"}}));
    EXPECT_EQ(choices(FindCallLogPage()->ClassFilter()), (std::vector<std::string>{" 통화구분", " VIP 고객"}));
    ASSERT_EQ(m_dlg->GetDB().CallClass_Get(call), 0);
    EXPECT_EQ(call.m_nClass, 0);
}

} // namespace
