// The HTML caller popups when calls come faster than their pages load:
// every event that arrives before a popup's page has loaded shows on the
// page once it has, and no popup loses its page or its information.
#include "cid_popup_fixture.h"

namespace {

using namespace cid_popup_test;

class CidHtmlPopupLoadTest : public CidPopupTest {};

TEST_F(CidHtmlPopupLoadTest, EventsThatCameBeforeThePageLoadedShowOnItOnceItHas)
{
    UsePopupClass(2);
    // The service reports all of this before the program handles any of
    // it: the first call rings, is answered and ends; a second is answered;
    // a third rings; and a click-to-call rings the user's line.
    const std::string ended = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "ringing"}});
    Sim("call", {{"id", ended}, {"result", 200}});
    Sim("call", {{"id", ended}, {"end", true}});
    const std::string answered = Sim("call", {{"from", "01011112222"}, {"to", kLine}, {"outcome", "ringing"}});
    Sim("call", {{"id", answered}, {"result", 200}});
    const std::string ringing = Sim("call", {{"from", "01033334444"}, {"to", kLine}, {"outcome", "ringing"}});
    ASSERT_EQ(m_dlg->GetService().ClickToCall().CallStart(kOwnLine, "01055556666"), 0);

    CCidThankyouDlg *popups[3] = {};
    ASSERT_TRUE(PumpUntil(
        [&] {
            popups[0] = HtmlPopupOf(ended);
            popups[1] = HtmlPopupOf(answered);
            popups[2] = HtmlPopupOf(ringing);
            CCidThankyouDlg *out = HtmlPopupOfKind(11);
            for (CCidThankyouDlg *p : {popups[0], popups[1], popups[2], out})
                if (!p || !p->IsShownOnScreen())
                    return false;
            return true;
        },
        kWebWait));
    // The outgoing call's popup has been told of its answer too.
    CCidThankyouDlg *outgoing = HtmlPopupOfKind(11);
    const auto outgoingAlarm = [&] {
        return Eval(*outgoing, "document.getElementById('cid').getAttribute('data-alarm')");
    };
    EXPECT_TRUE(PumpUntil([&] { return outgoingAlarm() == "stay_finish"; }, 20s)) << outgoingAlarm();
    // Every page came and went away only through what the calls did.
    EXPECT_EQ(Popups().HtmlPopups().GetCount(), 4);

    // The ended call shows its end, not its ringing, with its caller.
    CCidThankyouDlg &end = *popups[0];
    EXPECT_EQ(Text(end, "callStateText"), "통화 종료");
    EXPECT_FALSE(HasClass(end, "ringPanel", "on"));
    EXPECT_EQ(Text(end, "nameText"), std::string(kPeerName) + "(010-7777-8888)");
    EXPECT_EQ(Text(end, "lineText"), "(수신) 02-1234-5678");

    // The answered call is in its call view; the ringing one rings.
    EXPECT_TRUE(HasClass(*popups[1], "callPanel", "on"));
    EXPECT_FALSE(HasClass(*popups[1], "ringPanel", "on"));
    EXPECT_EQ(Text(*popups[1], "nameText"), "010-1111-2222");
    EXPECT_TRUE(HasClass(*popups[2], "ringPanel", "on"));
    EXPECT_EQ(Text(*popups[2], "nameText"), "010-3333-4444");

    // The outgoing popup keeps its information section.
    EXPECT_EQ(Text(*outgoing, "lineText"), "(발신) 02-1234-5678");
    EXPECT_EQ(Text(*outgoing, "nameText"), "010-5555-6666");

    Shot(end, "html_popup_after_late_update");
}

} // namespace
