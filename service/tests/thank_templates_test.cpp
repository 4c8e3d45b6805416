// The thank-you templates belong to one login: every way out of it forgets
// them, and a position without a template gives nothing to send.
#include "service_test_util.h"

#include "HVDTypes.h"

#include <functional>

namespace {

class ThankTemplatesTest : public ServiceTest {
protected:
    // Both tests start here. The count checked at the end proves the list was filled, so a later
    // zero comes from the logout and not from a failed load.
    void LoadTwoTemplates()
    {
        HVDValueData first;
        first.SetText("subject", "방문 감사").SetText("body", "감사합니다.");
        HVDValueData second;
        second.SetText("subject", "통화 감사").SetText("body", "전화 주셔서 감사합니다.");
        m_fake.SetDefault(tellane_method::GetSmsThankList, TellaneValue::List({first, second}));
        m_svc->Reload_GetSmsThankList();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(m_svc->GetSmsThankTemplateList().GetCount(), 2);
    }
};

TEST_F(ThankTemplatesTest, EveryLogoutForgetsTheTemplatesOfTheLogin)
{
    struct Case {
        const char *path;
        std::function<void()> logout;
    };
    // The first two cases call the logout directly, once with each flag; the other three reach the
    // service as OnLogin events with different codes.
    const Case cases[] = {
        {"own logout", [this] { m_svc->Tellane_Logout(true); }},
        {"re-login cancelled", [this] { m_svc->Tellane_Logout(false); }},
        {"service logout", [this] { FireAndPump<&ITellaneEvents::OnLogin>(kLoginEventLoggedOut); }},
        {"forced logout", [this] { FireAndPump<&ITellaneEvents::OnLogin>(kLoginEventForced); }},
        {"key blocked", [this] { FireAndPump<&ITellaneEvents::OnLogin>(kLoginEventKeyBlocked); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Loaded anew in each round, as the logout before it emptied the list.
        LoadTwoTemplates();
        c.logout();
        EXPECT_EQ(m_svc->GetSmsThankTemplateList().GetCount(), 0);
        EXPECT_EQ(m_svc->GetSmsThankTemplate(0), nullptr);
    }
}

TEST_F(ThankTemplatesTest, APositionWithoutATemplateGivesNothingToSend)
{
    LoadTwoTemplates();
    struct Case {
        int index;
        const char *subject; // null: no template there
    };
    // Two templates fill positions 0 and 1, so 2 is the first past the end and -1 lies before the
    // start.
    const Case cases[] = {{0, "방문 감사"}, {1, "통화 감사"}, {2, nullptr}, {-1, nullptr}};
    for (const Case &c : cases) {
        const CSmsThankTemplateData *rec = m_svc->GetSmsThankTemplate(c.index);
        if (c.subject == nullptr) {
            EXPECT_EQ(rec, nullptr) << c.index;
        } else {
            ASSERT_NE(rec, nullptr) << c.index;
            EXPECT_EQ(rec->m_strSubject, c.subject);
        }
    }
    // Pins the logged index and count for position 2 only.
    EXPECT_NE(m_prog.ReadLog().find("WARN. 감사문자 템플릿 없음, 발송하지 않음. nIndex=2, nCount=2"),
              std::string::npos);
}

} // namespace
