// A name shows as it is wherever the program puts it into a label, a menu
// entry or a list: a file, a person, a company, a group or a text of the
// service with "&" and "_" in it ("a&b_c") keeps both. The toolkit takes a
// label's "&" for the mark of the key that picks the control (the letter
// after it underlined, the "&" gone), and NanumGothic's underscore vanished
// at the small sizes of the lists. Each place is reached through the
// program's own code, mostly on the user's road against the simulator, and
// read from the toolkit's widgets (what the user reads) or from the screen.
#include "CAIScriptDlg.h"
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCallMemoInputDlg.h"
#include "CCtcAnnounceDlg.h"
#include "CDeviceAreaDlg.h"
#include "CMainAreaDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CRadioListWnd.h"
#include "CSmsChatDlg.h"
#include "CSmsDeviceDlg.h"
#include "CTellaneNoticeDlg.h"
#include "MainAreaTabs.h"
#include "ServiceUiIds.h"
#include "ShownLabels.h"
#include "UserPhoneInfo.h"
#include "addressbook_menu_rules.h"
#include "ai_script_service_source.h"
#include "cid_layout.h"
#include "cid_popup_fixture.h"
#include "message_box_answerer.h"
#include "popup_menu_probe.h"
#include "row_menu.h"
#include "row_menu_popup.h"

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

namespace {

using namespace cid_popup_test;
using namespace popup_menu_probe;

constexpr char kName[] = "a&b_c";
constexpr char kFile[] = "a&b_c.png";
constexpr char kNamedMobile[] = "01077772580";

// The conversation window's title and the call-memo editor's header.
constexpr int kChatTitle = CSmsChatDlg::IDC_TITLE;
constexpr int kMemoEditorHeader = 1129;
constexpr int kCtcOrgLine = 1117;
constexpr int kCtcMent = 1118;
constexpr int kWebFrameTitle = 1025;

// Lets what changed paint.
void LetPaint()
{
    PumpUntil([] { return false; }, 300ms);
}

// The dark pixels of the text in a part of the screen (the lists draw dark
// text on a light ground).
int InkIn(const wxRect &screenRect)
{
    const wxImage shot = CaptureScreen(screenRect);
    int n = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            n += shot.GetRed(x, y) < 200 && shot.GetGreen(x, y) < 200 ? 1 : 0;
    return n;
}

class LiteralNamesTest : public CidPopupTest {
protected:
    void BeforeStart() override
    {
        CidPopupTest::BeforeStart();
        // An entry of the shared book, as another program of the company
        // adds it: the page's tree shows it after the login.
        const hvsim_test::Answer added = m_admin.Admin(
            "change-address",
            hvsim_test::UserBody(hvsim::kDemoUser, {{"mode", 0}, {"name", kName}, {"mobile", kNamedMobile}}));
        ASSERT_EQ(added.status, 200) << added.body;
    }
    void SetUp() override
    {
        CidPopupTest::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(m_folder.Path() / "pictures");
    }

    // A small picture of that name, for the attachment lists.
    std::string Picture(const std::string &name)
    {
        const std::string path = (m_folder.Path() / "pictures" / name).string();
        wxImage picture(40, 30);
        picture.SetRGB(wxRect(0, 0, 40, 30), 40, 120, 200);
        EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) << path;
        return path;
    }

    // The conversation window of a message from the named entry.
    CSmsChatDlg *Conversation()
    {
        if (CSmsChatDlg *chat = m_dlg->SmsChatWindow(); chat && chat->IsShown())
            return chat;
        const std::string id = Sim("message", {{"from", kNamedMobile}, {"to", kLine}, {"text", "사진 보냅니다"}});
        CSmsLogTbData stored;
        if (id.empty() || !PumpUntil([&] {
                return m_dlg->GetDB().SmsLog_Get(std::stoll(id), stored) == 0 && stored.m_llSmsLogNo == std::stoll(id);
            }))
            return nullptr;
        m_dlg->OpenSmsChatOfMessage(std::stoll(id));
        CSmsChatDlg *chat = m_dlg->SmsChatWindow();
        if (chat == nullptr || !PumpUntil([&] { return chat->IsShown(); }, kWebWait))
            return nullptr;
        return chat;
    }
    static wxWindow *SlotName(CSmsChatDlg &chat)
    {
        wxWindow *slot = chat.FindWindow(CSmsChatDlg::IDC_ATTACH_SLOT1);
        return slot && !slot->GetChildren().empty() ? slot->GetChildren().front() : nullptr;
    }
    CSmsDeviceDlg *ComposePanel()
    {
        if (!m_dlg->DeviceArea()->IsSmsPanelVisible())
            m_dlg->DeviceArea()->OnBnClicked_btnSms();
        return SmsDeviceOf(*m_dlg);
    }

    // The entries of a row menu as they show, read while it is open: the
    // entry of each id asked for, in order.
    std::vector<std::string> RowMenuEntries(const std::vector<RowMenuItem> &items, std::vector<int> ids)
    {
        std::vector<std::string> shown;
        wxTimer reader;
        reader.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            wxMenu *menu = OpenPopupMenu();
            if (menu == nullptr)
                return;
            for (int id : ids) {
                wxMenuItem *item = menu->FindItem(id - 30000); // the menu's ids lie below the commands'
                shown.push_back(item ? ShownMenuEntryText(*item) : "(no entry)");
            }
            reader.Stop();
            DismissPopupMenus();
        });
        // A menu the toolkit could not give the pointer to (a busy display)
        // closes at once: it is opened again.
        for (int nOpen = 0; nOpen < 3 && shown.empty(); ++nOpen) {
            reader.Start(50);
            PopupRowMenu(*m_dlg, items, m_dlg->GetScreenPosition() + wxPoint(100, 100));
            reader.Stop();
        }
        return shown;
    }

    // The names of both picture lists as they show: the ink of a name with
    // underscores against the same name with spaces instead; the
    // underscores show when they add ink.
    std::string UnderscoresOf(const std::function<wxRect(const std::string &)> &attachAndPlace)
    {
        const wxRect with = attachAndPlace(Picture("a__b.png"));
        LetPaint();
        const int nWith = InkIn(with);
        const wxRect without = attachAndPlace(Picture("a  b.png"));
        LetPaint();
        const int nWithout = InkIn(without);
        return nWith - nWithout >= 4 ? "the underscores show"
                                     : "the underscores add " + std::to_string(nWith - nWithout) + " pixels";
    }
};

TEST_F(LiteralNamesTest, ANameShowsAsItIsWhereverItIsPut)
{
    const std::string name = kName;
    struct Place {
        std::string where;
        std::function<std::string()> shown;
        std::string expected;
        bool bWhole = false; // the text is the name alone, not a part of it
    };
    CSmsChatDlg *chat = nullptr;
    const std::vector<Place> places = {
        {"대화 보기 첨부 칸",
         [&]() -> std::string {
             chat = Conversation();
             if (chat == nullptr)
                 return "(no conversation window)";
             chat->AttachDroppedFiles({Picture(kFile)});
             wxWindow *slot = SlotName(*chat);
             LetPaint();
             if (slot)
                 SaveWindowScreenshot(wxRect(chat->ClientToScreen(wxPoint(10, 410)), wxSize(400, 30)),
                                      TestOutputFolder() + "/literal_names_chat_slot.png");
             return slot ? ShownLabelText(*slot) : "(no slot)";
         },
         kFile, true},
        {"대화 보기 제목",
         [&]() -> std::string { return chat ? ShownLabelText(*chat->FindWindow(kChatTitle)) : "(no window)"; }, name},
        {"대화 보기의 이미 첨부된 그림 상자",
         [&]() -> std::string {
             if (chat == nullptr)
                 return "(no window)";
             std::string texts;
             MessageBoxAnswerer answer;
             answer.onBox = [&](CMessageBox &box) {
                 for (wxWindow *child : box.GetChildren())
                     if (dynamic_cast<wxStaticText *>(child))
                         texts += ShownLabelText(*child);
             };
             chat->AttachDroppedFiles({Picture(kFile)});
             PumpUntil([&] { return !answer.boxes.empty() && !InnermostModalWindow(); });
             chat->ClearAttachments(true);
             return texts;
         },
         std::string("'") + kFile + "'"},
        {"대화 보기 첨부 칸의 밑줄",
         [&]() -> std::string {
             if (chat == nullptr)
                 return "(no window)";
             const std::string shown = UnderscoresOf([&](const std::string &path) {
                 chat->ClearAttachments(true);
                 chat->AttachDroppedFiles({path});
                 wxWindow *slot = SlotName(*chat);
                 return slot ? slot->GetScreenRect() : wxRect();
             });
             // The window goes: the places below lie under it.
             chat->ClearAttachments(true);
             chat->OnBnClicked_btnClose();
             chat = nullptr;
             return shown;
         },
         "the underscores show", true},
        {"문자 보내기 첨부 목록의 밑줄",
         [&]() -> std::string {
             CSmsDeviceDlg *panel = ComposePanel();
             if (panel == nullptr)
                 return "(no compose panel)";
             const std::string shown = UnderscoresOf([&](const std::string &path) {
                 panel->ClearAttachments(true);
                 MessageBoxAnswerer answer;
                 panel->AttachFiles({path});
                 auto *list = dynamic_cast<wxListCtrl *>(panel->FindWindow(IDC_LIST_ATTACH));
                 // The name's column, left of the remove mark.
                 return list ? wxRect(list->GetScreenPosition(), wxSize(95, 17)) : wxRect();
             });
             panel->ClearAttachments(true);
             panel->AttachFiles({Picture("my_photo_1.png")});
             LetPaint();
             SaveWindowScreenshot(panel->GetScreenRect(), TestOutputFolder() + "/literal_names_compose_panel.png");
             panel->ClearAttachments(true);
             return shown;
         },
         "the underscores show", true},
        {"클릭 투 콜 안내의 회사와 멘트",
         [&]() -> std::string {
             // As the main window fills it from the entry and the service.
             auto *announce = new CCtcAnnounceDlg(m_dlg.get());
             CtcAnnouncement info;
             info.nCidType = 1;
             info.strCalleeLine = name + " (010-7777-2580)";
             info.strOrgLine = name + " / 영업팀";
             info.strMent = name + " 벨이 울리면 받아 주십시오.";
             announce->SetInfo(info);
             announce->Show();
             announce->ShowCtcInfo();
             const std::string shown = ShownLabelText(*announce->FindWindow(kCtcOrgLine)) + " | " +
                                       ShownLabelText(*announce->FindWindow(kCtcMent));
             announce->Destroy();
             return shown;
         },
         name + " / 영업팀 | " + name + " 벨이 울리면 받아 주십시오.", true},
        {"통화 종료·연장 멘트 목록",
         [&]() -> std::string {
             auto *frame = new wxFrame(m_dlg.get(), wxID_ANY, "ments", wxPoint(0, 0), wxSize(340, 200));
             auto *ments = new CRadioListWnd;
             ments->Create(frame, wxRect(10, 10, 320, 180), wxID_ANY);
             ments->AddItem(name);
             frame->Show();
             PumpUntil([&] { return frame->IsShownOnScreen(); });
             const std::string shown = ShownLabelText(*ments->GetText(0));
             frame->Destroy();
             return shown;
         },
         name, true},
        {"서비스 안내 창",
         [&]() -> std::string {
             auto *notice = new CTellaneNoticeDlg("로그인 거부", name, name);
             const std::string shown = ShownLabelText(*notice->FindWindow(CTellaneNoticeDlg::IDC_HEADING)) + " | " +
                                       ShownLabelText(*notice->FindWindow(CTellaneNoticeDlg::IDC_BODY));
             notice->Destroy();
             return shown;
         },
         name + " | " + name, true},
        {"메인 창 사용자 줄",
         [&]() -> std::string {
             m_dlg->SetUserPhoneStatusText(UserPhoneStatusText(name, 2));
             return ShownLabelText(*m_dlg->FindWindow(IDC_STATIC_USERPHONE_INFO));
         },
         name},
        {"주소록 항목 메뉴",
         [&]() -> std::string {
             m_dlg->MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
             ShowAndRaise(m_dlg.get());
             CAddressbookTree &tree = m_dlg->AddressbookPage()->Tree();
             AbTreeNode *shared = tree.Model().Root(2);
             if (shared == nullptr)
                 return "(no shared book)";
             tree.Model().SetExpanded(shared, true);
             tree.Refresh();
             const AbTreeNode *entry = nullptr;
             for (const auto &child : shared->children)
                 if (child->IsEntry() && child->strLabel.find(name) != std::string::npos)
                     entry = child.get();
             if (entry == nullptr)
                 return "(no entry in the tree)";
             LetPaint();
             const wxRect text = tree.TextRect(entry);
             std::string shown = "(no menu)";
             RightClickMenu(tree.ClientToScreen(wxPoint(text.x + text.width / 2, text.y + text.height / 2)), {},
                            [&](wxMenu &menu) {
                                if (wxMenuItem *item = menu.FindItem(AbCmd::kSms))
                                    shown = ShownMenuEntryText(*item);
                            });
             return shown;
         },
         name},
        {"통화내역 행 메뉴의 통화구분과 땡큐 문자",
         [&]() -> std::string {
             CCallLogTbData call;
             call.m_llCallLogNo = 7770001;
             call.m_nCallDirect = 2;
             call.m_strCallerPhone = kNamedMobile;
             const std::vector<std::string> shown =
                 RowMenuEntries(BuildCallRowMenu(call, {{1, name}}, {name, "", ""}),
                                {ID_MENU_CLASS_NONE + 1, ID_MENU_THANK_FIRST});
             std::string joined;
             for (const std::string &text : shown)
                 joined += (joined.empty() ? "" : " | ") + text;
             return joined;
         },
         name + " | " + name, true},
        {"통화 메모 창 머리",
         [&]() -> std::string {
             Popups().CloseAllCidWindows();
             UsePopupClass(1);
             const std::string id =
                 Sim("call", {{"from", kNamedMobile}, {"to", kLine}, {"outcome", "answered"}, {"end", false}});
             CCidDlg *popup = nullptr;
             if (!PumpUntil([&] {
                     popup = NativePopupOf(id);
                     return popup && popup->IsShownOnScreen() && popup->IsButtonShown(IDC_CID_MEMO_WRITE);
                 }))
                 return "(no popup)";
             Press(*popup, IDC_CID_MEMO_WRITE);
             CCallMemoInputDlg *editor = nullptr;
             if (!PumpUntil([&] { return (editor = ShownWindow<CCallMemoInputDlg>()) != nullptr; }))
                 return "(no memo editor)";
             const std::string shown = ShownLabelText(*editor->FindWindow(kMemoEditorHeader));
             PumpUntil([&] { return editor->IsShownOnScreen(); });
             Popups().CloseAllCidWindows();
             // Put away as its 취소 does; the places below lie under it.
             editor->Hide();
             PumpUntil([&] { return !editor->IsShownOnScreen(); });
             return shown;
         },
         name},
        {"레코딩 스크립트 창 제목",
         [&]() -> std::string {
             CAIScriptServiceSource source(m_dlg->GetService(), m_dlg->GetDB());
             auto *script = new CAIScriptDlg(m_dlg.get(), source, m_dlg->GetLog(), [] {});
             // The call has no recording on the service: what the window
             // would say about it is not looked at here.
             script->SetInformer([](const std::string &, long) {});
             AIScriptWindowFields fields;
             fields.llCallLogNo = 7770001;
             fields.strTitle = name;
             fields.strPeerPhone = "010-7777-2580";
             script->Open(fields);
             const std::string shown = ShownLabelText(*script->FindWindow(kWebFrameTitle));
             script->Destroy();
             LetPaint();
             return shown;
         },
         name, true},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.where);
        const std::string shown = place.shown();
        if (place.bWhole)
            EXPECT_EQ(shown, place.expected);
        else
            EXPECT_NE(shown.find(place.expected), std::string::npos) << shown;
    }
}

} // namespace
