// A service that is away for a while: an HTTP answer that carries no record
// because the service is not available (a gateway's 502 or 504, a busy
// service's 503 or 429) is a missing answer, owed until the record is read,
// however many logins it lasts; only an answer that was read and was not
// the record counts toward the logins after which a record is left.
#include "sim_service_fixture.h"

#include "HistoryHeal.h"
#include "OwedReceivedMessages.h"

namespace {

using namespace std::chrono_literals;

class UnavailableService : public SimServiceTest {
protected:
    // A login with the loading as the main window runs it, with nothing
    // else to read, and the reading again of what earlier runs left owed.
    void LogInAndLoad()
    {
        LogIn();
        svc->BeginSessionLoading();
        svc->NoteHistoryHealDue();
        svc->EndSessionLoading(hvsim::kDemoUser);
        svc->ReadAgainHistoriesSinceAbruptEnd();
    }
    void LogOut()
    {
        svc->Tellane_Logout(false);
        ASSERT_TRUE(PumpUntil([&] { return !svc->IsLogined(); }));
    }
    std::string NewRecord(const std::string &command, Json::Value body)
    {
        body["absent"] = false;
        return AdminOk(command, std::move(body)).body["id"].asString();
    }
};

// The record each owed thing is read by answers 503 at four logins in a
// row; at the fifth the service is well again and the record is read.
TEST_F(UnavailableService, ARecordOwedWhileTheServiceIsUnavailableIsReadOnceItIsBack)
{
    struct Case {
        const char *method;
        int status;
        // Makes the record on the service and owes it here; answers its
        // number.
        std::function<int64_t()> owe;
        std::function<bool(int64_t)> read;
    };
    const std::vector<Case> cases = {
        {"GetCall", 503,
         [&] {
             // A call stored while it rang, ended on the service while the
             // program was gone.
             Json::Value call(Json::objectValue);
             call["caller"] = "01055550001";
             call["callee"] = "07045671001";
             call["time"] = "2026-01-01 08:00:00";
             call["result"] = 200;
             const int64_t no = std::stoll(NewRecord("add-call", call));
             CCallLogTbData stored;
             stored.m_llCallLogNo = no;
             stored.m_nCallDirect = 2;
             stored.m_nCallKind = 3;
             stored.m_nCallResult = 201;
             stored.m_strCallTime = "2026-01-01 08:00:00";
             stored.m_strCallerPhone = "01055550001";
             stored.m_strCalleePhone = "07045671001";
             EXPECT_EQ(prog.db.CallLog_Add(stored), DBRET_OK);
             OweHistoryHeal(prog.db, hvsim::kDemoUser);
             return no;
         },
         [&](int64_t no) {
             CCallLogTbData stored;
             prog.db.CallLog_Get(no, stored);
             return stored.m_nCallResult == 200;
         }},
        {"GetSms", 502,
         [&] {
             // A received message whose popup showed but which could not be
             // stored.
             Json::Value sms(Json::objectValue);
             sms["caller"] = "01022220000";
             sms["callee"] = "07045671001";
             sms["message"] = "다시 읽을 문자";
             const int64_t no = std::stoll(NewRecord("add-message", sms));
             EXPECT_TRUE(OweReceivedMessage(prog.db, no));
             return no;
         },
         [&](int64_t no) {
             CSmsLogTbData stored;
             prog.db.SmsLog_Get(no, stored);
             return stored.m_llSmsLogNo == no;
         }},
    };
    prog.db.SetUserID(hvsim::kDemoUser);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const int64_t no = c.owe();
        Json::Value fault(Json::objectValue);
        fault["method"] = c.method;
        fault["status"] = c.status;
        fault["count"] = 4;
        AdminOk("fail-calls", fault);
        for (int login = 1; login <= 4; ++login) {
            SCOPED_TRACE(login);
            LogInAndLoad();
            EXPECT_FALSE(c.read(no));
            EXPECT_NE(svc->Gaps().Describe(), "none") << "owed until it is read";
            LogOut();
        }
        LogInAndLoad();
        EXPECT_TRUE(c.read(no));
        EXPECT_TRUE(svc->Gaps().Empty()) << svc->Gaps().Describe();
        LogOut();
    }
}

} // namespace
