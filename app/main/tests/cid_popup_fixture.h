// The main window logged in against the simulator for the caller popups'
// window tests: popups on, the caller in the address book, helpers that
// play the service's side and find the popups of a call.
#pragma once

#include "CCidDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CCidManagerDlg.h"
#include "CCidThankyouDlg.h"
#include "CCallEventHandler.h"
#include "CTellaneService.h"
#include "CWebWindow.h"
#include "main_window_fixture.h"

#include <cstdlib>

namespace cid_popup_test {

using namespace main_window_test;

inline constexpr const char *kPeer = "01077778888";
inline constexpr const char *kPeerName = "홍길동";
// The demo account's office line: its operator number and its own number.
inline constexpr const char *kLine = "07045671001";
inline constexpr const char *kOwnLine = "0212345678";

// A web engine on a busy machine may take long to start or load; only a page
// that never comes waits this long.
inline constexpr std::chrono::seconds kWebWait{90};

// The native popup of a call or message (record number), null while there
// is none.
inline CCidDlg *NativePopupIn(CHalvickDlg &dlg, const std::string &id)
{
    CCidManagerCore &core = dlg.CidManager()->Core();
    for (int i = 0; i < core.GetCount(); ++i)
        if (core.GetData(i).llLogNo == std::stoll(id))
            return &static_cast<CCidDlgView &>(core.GetView(i)).Dlg();
    return nullptr;
}

class CidPopupTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        // WebKit's compositing needs a GPU the test display does not have.
        ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
        MainWindowAutoLoginTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->CidManager(); }, 30s));
        m_dlg->UserOptions().m_nCidPopupEnable = 2;
        m_dlg->UserOptions().m_nCidPopupTime = 60;
        CAddressTbData entry;
        entry.m_nAgType = 2;
        entry.m_llArNo = 9001;
        entry.m_strArName = kPeerName;
        entry.m_strCompany = "누리상사";
        entry.m_strMobilePhone = kPeer;
        ASSERT_GE(m_dlg->GetDB().Address_Add(entry), 0);
    }

    // The popup class of the option CidType: 1 native, 2 HTML.
    void UsePopupClass(int nCidType)
    {
        m_dlg->UserOptions().m_nCidType = nCidType;
        m_dlg->CidManager()->ApplyCidOptions(nCidType, 2, 1, 1, 1);
    }

    // An admin command of the simulator for the demo account; its "id".
    std::string Sim(const char *command, std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        const hvsim_test::Answer a = m_admin.Admin(command, hvsim_test::UserBody(hvsim::kDemoUser, members));
        EXPECT_EQ(a.status, 200) << command << " " << a.body;
        return a.body["id"].asString();
    }

    CCidManagerCore &Popups() { return m_dlg->CidManager()->Core(); }

    // A call from the peer that was recorded and has ended, its popups
    // closed, and its recording added by the service (an AI memo with one
    // line of transcript when asked); its record number.
    std::string EndedRecordedCall(bool bAiMemo)
    {
        const std::string id = bAiMemo ? Sim("call", {{"from", kPeer}, {"to", kLine}, {"record", true}, {"aiMemo", 1}})
                                       : Sim("call", {{"from", kPeer}, {"to", kLine}, {"record", true}});
        // The call's events come in turns: its popups close once it has
        // ended, so that what comes later opens popups of its own.
        EXPECT_TRUE(PumpUntil([&] {
            return NativePopupOf(id) && NativePopupOf(id)->Data().nCallResult == kCallResultEnded;
        }));
        Popups().CloseAllCidWindows();
        CCallLogTbData call;
        m_dlg->GetDB().CallLog_Get(std::stoll(id), call);
        Sim("add-recording", {{"callNo", id},
                              {"caller", kPeer},
                              {"callee", kOwnLine},
                              {"callTime", call.m_strCallTime},
                              {"aiMemo", bAiMemo ? 1 : 0}});
        if (bAiMemo) {
            Json::Value lines(Json::arrayValue);
            Json::Value line(Json::objectValue);
            line["text"] = "견적서 보내드릴게요";
            line["type"] = 2;
            lines.append(line);
            Sim("add-transcript", {{"callNo", id}, {"lines", lines}});
        }
        return id;
    }

    CCidDlg *NativePopupOf(const std::string &id) { return NativePopupIn(*m_dlg, id); }
    // A click on one of its buttons, as the button hands it on.
    static void Press(CCidDlg &popup, int id)
    {
        ASSERT_TRUE(popup.IsButtonShown(id)) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(&popup);
        popup.ProcessWindowEvent(click);
    }

    // The HTML popup of a call (record number), null while there is none.
    CCidThankyouDlg *HtmlPopupOf(const std::string &id)
    {
        CCidHtmlPopups &html = Popups().HtmlPopups();
        for (int i = 0; i < html.GetCount(); ++i)
            if (html.GetData(i).llLogNo == std::stoll(id) && html.GetView(i))
                return &static_cast<CCidThankyouView &>(*html.GetView(i)).Dlg();
        return nullptr;
    }
    CCidThankyouDlg *HtmlPopupOfKind(int nCidKind)
    {
        CCidHtmlPopups &html = Popups().HtmlPopups();
        for (int i = 0; i < html.GetCount(); ++i)
            if (html.GetData(i).nCidKind == nCidKind && html.GetView(i))
                return &static_cast<CCidThankyouView &>(*html.GetView(i)).Dlg();
        return nullptr;
    }

    // A script's answer in the popup's page.
    static std::string Eval(CCidThankyouDlg &popup, const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(popup.Web().RunPageScript(script, &out)) << script;
        return out;
    }
    static std::string Text(CCidThankyouDlg &popup, const std::string &id)
    {
        return Eval(popup, "(function(){var e=document.getElementById('" + id + "');return e?e.textContent:'';})()");
    }
    static bool HasClass(CCidThankyouDlg &popup, const std::string &id, const std::string &cls)
    {
        return Eval(popup, "String(document.getElementById('" + id + "').classList.contains('" + cls + "'))") ==
               "true";
    }
    // A click on a page element, as the user's would reach the program.
    static void Click(CCidThankyouDlg &popup, const std::string &id)
    {
        Eval(popup, "document.getElementById('" + id + "').click(); 'ok'");
    }
};

// The same once the login's later work has run: the address book is there,
// and its search box has taken the keyboard (as it does a while after a
// login), so that it takes it from no window of the test's.
class CidPopupSettledTest : public CidPopupTest {
protected:
    void SetUp() override
    {
        CidPopupTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->AddressbookPage() != nullptr; }, 30s));
        ASSERT_TRUE(PumpUntil([&] { return !m_dlg->MainArea()->IsSearchFocusPending(); }, 60s));
    }
};

// The shown top-level window of a class, null when none is shown.
template <class Window>
Window *ShownWindow()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *window = dynamic_cast<Window *>(w); window && window->IsShown() && !window->IsBeingDeleted())
            return window;
    return nullptr;
}

// A screenshot of the part of the screen that holds both windows.
inline void ShotOf(wxWindow &a, wxWindow &b, const std::string &name)
{
    PumpUntil([] { return false; }, 300ms); // let them paint
    const wxRect both = a.GetScreenRect().Union(b.GetScreenRect());
    EXPECT_TRUE(SaveWindowScreenshot(both, TestOutputFolder() + "/" + name + ".png")) << name;
}

} // namespace cid_popup_test
