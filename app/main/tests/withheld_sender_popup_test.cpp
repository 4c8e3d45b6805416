// A message from a sender who withheld the number (the service gives a
// sender without digits) through the main window against the simulator: the
// popup of either class names the sender "발신번호 표시 제한" in its display
// form, "발신-번호 표시 제한", whole, in the native popup's title and caller
// line and in the page popup's name line.
#include "cid_popup_fixture.h"

namespace {

using namespace cid_popup_test;

constexpr const char *kWithheldShown = "발신-번호 표시 제한";

class WithheldSenderPopupTest : public CidPopupTest {};

TEST_F(WithheldSenderPopupTest, TheMessagePopupNamesTheWithheldSenderWhole)
{
    for (const int nCidType : {1, 2}) {
        SCOPED_TRACE(nCidType);
        Popups().CloseAllCidWindows();
        UsePopupClass(nCidType);
        const std::string id = Sim("message", {{"from", "anonymous"}, {"to", kLine}, {"text", "견적서 보내주세요"}});
        if (nCidType == 1) {
            CCidDlg *popup = nullptr;
            ASSERT_TRUE(PumpUntil([&] {
                popup = NativePopupOf(id);
                return popup && popup->IsShownOnScreen();
            }));
            EXPECT_EQ(popup->Data().strCallerPhone, "발신번호 표시 제한");
            EXPECT_EQ(popup->GetTitle().utf8_string(), std::string("문자수신:") + kWithheldShown);
            EXPECT_EQ(popup->Data().PeerText(), kWithheldShown);
            Shot(*popup, "withheld_sender_native_popup");
        } else {
            CCidThankyouDlg *popup = nullptr;
            ASSERT_TRUE(PumpUntil(
                [&] {
                    popup = HtmlPopupOf(id);
                    return popup && popup->IsShownOnScreen() && !Text(*popup, "nameText").empty();
                },
                kWebWait));
            EXPECT_EQ(Text(*popup, "nameText"), kWithheldShown);
            Shot(*popup, "withheld_sender_html_popup");
        }
    }
}

} // namespace
