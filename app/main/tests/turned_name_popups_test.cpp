// An address-book entry whose name leaves a right-to-left override open
// ("사진\u202Egpj.exe") calls, misses a call and writes a message: every
// window that shows the name beside the number (the native and HTML popups,
// the popups' window titles, the call-memo editor's header, the compose
// panel's recipient list and the click-to-call announcement) keeps the
// number in the order it was typed. The texts are read from the real
// windows: the name isolated, then the number as typed; the HTML popups'
// number is measured where the page draws it.
#include "CCallMemoInputDlg.h"
#include "CCtcAnnounceDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "cid_layout.h"
#include "cid_popup_fixture.h"

#include <wx/listctrl.h>
#include <wx/stattext.h>

namespace {

using namespace cid_popup_test;

const std::string kFsi = "\xE2\x81\xA8";
const std::string kPdi = "\xE2\x81\xA9";
const std::string kTurnedName = "사진\xE2\x80\xAEgpj.exe";
const std::string kIsolated = kFsi + kTurnedName + kPdi;
constexpr const char *kTurnedMobile = "01077772360";
constexpr const char *kDashed = "010-7777-2360";
// The call-memo editor's header.
constexpr int kMemoEditorHeader = 1129;
// The announcement's company line.
constexpr int kCtcOrgLine = 1117;

class TurnedNamePopupsTest : public CidPopupTest {
protected:
    void SetUp() override
    {
        CidPopupTest::SetUp();
        if (HasFatalFailure())
            return;
        CAddressTbData entry;
        entry.m_nAgType = 2;
        entry.m_llArNo = 9002;
        entry.m_strArName = kTurnedName;
        entry.m_strCompany = kTurnedName;
        entry.m_strTeam = "영업팀";
        entry.m_strMobilePhone = kTurnedMobile;
        ASSERT_GE(m_dlg->GetDB().Address_Add(entry), 0);
    }

    std::string Event(const std::string &kind)
    {
        if (kind == "message")
            return Sim("message", {{"from", kTurnedMobile}, {"to", kLine}, {"text", "견적서 보내주세요"}});
        if (kind == "answered")
            return Sim("call", {{"from", kTurnedMobile}, {"to", kLine}, {"outcome", "answered"}, {"end", false}});
        return Sim("call", {{"from", kTurnedMobile}, {"to", kLine}, {"outcome", kind}});
    }

    // True when the page draws the number of the element's last text left
    // to right: its first digit stands left of its last.
    static bool NumberReadsInOrder(CCidThankyouDlg &popup, const std::string &id)
    {
        return Eval(popup, "(function(){var e=document.getElementById('" + id +
                               "'),t=e&&e.lastChild;if(!t||t.nodeType!==3)return 'no text';"
                               "var s=t.textContent,i=s.indexOf('" +
                               kDashed +
                               "');if(i<0)return 'no number';var r=document.createRange();"
                               "function x(k){r.setStart(t,k);r.setEnd(t,k+1);return r.getBoundingClientRect().left;}"
                               "return String(x(i)<x(i+" +
                               std::to_string(std::string(kDashed).size() - 1) + "));})()") == "true";
    }

    // The HTML popup of the call once its page names the party.
    CCidThankyouDlg *HtmlPopupNamingTheParty(const std::string &id)
    {
        CCidThankyouDlg *popup = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                popup = HtmlPopupOf(id);
                return popup && popup->IsShownOnScreen() && Text(*popup, "nameText").find(kDashed) != std::string::npos;
            },
            kWebWait));
        return popup;
    }

    // The compose panel's first recipient as its list shows it.
    std::string ShownRecipient()
    {
        CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
        auto *list = panel ? dynamic_cast<wxListCtrl *>(panel->FindWindow(IDC_LIST_CALLEE)) : nullptr;
        return list && list->GetItemCount() > 0 ? list->GetItemText(0, 1).utf8_string() : std::string();
    }
    static std::string EditorHeader(CCallMemoInputDlg &editor)
    {
        return static_cast<wxStaticText *>(editor.FindWindow(kMemoEditorHeader))->GetLabel().utf8_string();
    }
};

// The text holds the isolated name with the text after it, and the name
// nowhere without its isolation.
void ExpectIsolatedName(const std::string &text, const std::string &before, const std::string &after)
{
    EXPECT_NE(text.find(before + kIsolated + after), std::string::npos) << text;
    for (size_t at = text.find(kTurnedName); at != std::string::npos; at = text.find(kTurnedName, at + 1))
        EXPECT_TRUE(at >= kFsi.size() && text.compare(at - kFsi.size(), kFsi.size(), kFsi) == 0) << text;
}

TEST_F(TurnedNamePopupsTest, TheNumberBesideTheNameKeepsItsOrderInEveryPopupAndWhereItLeads)
{
    const std::string dashed = std::string(" (") + kDashed + ")";
    const std::string joined = std::string("(") + kDashed + ")";
    struct Case {
        int nCidType;
        const char *event;
        const char *title; // the native popup's window title before the name
    } cases[] = {
        {1, "ringing", "전화왔음:"}, {1, "missed", "부재중:"}, {1, "message", "문자수신:"},
        {2, "ringing", nullptr},     {2, "missed", nullptr},   {2, "message", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.nCidType) + " " + c.event);
        Popups().CloseAllCidWindows();
        UsePopupClass(c.nCidType);
        const std::string id = Event(c.event);
        const std::string shot = std::string("turned_name_") + (c.nCidType == 1 ? "native_" : "html_") + c.event;
        if (c.nCidType == 1) {
            CCidDlg *popup = nullptr;
            ASSERT_TRUE(PumpUntil([&] {
                popup = NativePopupOf(id);
                return popup && popup->IsShownOnScreen() && popup->GetTitle().utf8_string().rfind(c.title, 0) == 0;
            }));
            ExpectIsolatedName(popup->GetTitle().utf8_string(), c.title, dashed);
            // What the popup draws in its name line and its company line.
            ExpectIsolatedName(popup->Data().PeerText(), "", dashed);
            ExpectIsolatedName(popup->Data().strCompanyInfo, "", " / 영업팀");
            Shot(*popup, shot);
        } else {
            CCidThankyouDlg *popup = HtmlPopupNamingTheParty(id);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(Text(*popup, "nameText"), kTurnedName + joined);
            EXPECT_TRUE(NumberReadsInOrder(*popup, "nameText"));
            // The company and the team are two isolated spans.
            EXPECT_EQ(Eval(*popup, "String(document.querySelectorAll('#detailText > span').length)"), "2");
            Shot(*popup, shot);
        }
    }
    Popups().CloseAllCidWindows();

    // From an answered call's popup, of each class: the memo editor's header
    // and the compose panel's recipient.
    for (const int nCidType : {1, 2}) {
        SCOPED_TRACE(nCidType);
        Popups().CloseAllCidWindows();
        UsePopupClass(nCidType);
        const std::string id = Event("answered");
        const std::string kind = nCidType == 1 ? "native" : "html";
        std::function<void(int, const char *)> press;
        wxWindow *popupWindow = nullptr;
        if (nCidType == 1) {
            CCidDlg *popup = nullptr;
            ASSERT_TRUE(PumpUntil([&] {
                popup = NativePopupOf(id);
                return popup && popup->IsShownOnScreen() && popup->IsButtonShown(IDC_CID_MEMO_WRITE);
            }));
            press = [popup](int button, const char *) { Press(*popup, button); };
            popupWindow = popup;
        } else {
            CCidThankyouDlg *popup = HtmlPopupNamingTheParty(id);
            ASSERT_NE(popup, nullptr);
            press = [popup](int, const char *element) { Click(*popup, element); };
            popupWindow = popup;
        }

        press(IDC_CID_MEMO_WRITE, "btnCallMemoBtn");
        CCallMemoInputDlg *editor = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (editor = ShownWindow<CCallMemoInputDlg>()) != nullptr; }));
        ExpectIsolatedName(EditorHeader(*editor), "", nCidType == 1 ? dashed : joined);
        ShotOf(*popupWindow, *editor, "turned_name_" + kind + "_memo_editor");
        editor->Hide();

        if (CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg))
            panel->ClearRecipients();
        press(IDC_CID_MESSAGE, "btnMessageSendBtn");
        ASSERT_TRUE(PumpUntil([&] { return !ShownRecipient().empty(); }));
        ExpectIsolatedName(ShownRecipient(), "", nCidType == 1 ? dashed : joined);
        PumpUntil([] { return false; }, 300ms); // let the list paint its new row
        Shot(*SmsDeviceOf(*m_dlg), "turned_name_" + kind + "_compose_panel");
    }

    // The native popup's call button: the announcement names the party.
    Popups().CloseAllCidWindows();
    UsePopupClass(1);
    const std::string id = Event("answered");
    CCidDlg *popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        popup = NativePopupOf(id);
        return popup && popup->IsShownOnScreen() && popup->IsButtonShown(IDC_CID_CALL);
    }));
    Press(*popup, IDC_CID_CALL);
    CCtcAnnounceDlg *announce = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (announce = ShownWindow<CCtcAnnounceDlg>()) != nullptr; }));
    ExpectIsolatedName(announce->Info().strCalleeLine, "", dashed);
    ExpectIsolatedName(static_cast<wxStaticText *>(announce->FindWindow(kCtcOrgLine))->GetLabel().utf8_string(), "",
                       " / 영업팀");
    Shot(*announce, "turned_name_ctc_announce");
}

} // namespace
