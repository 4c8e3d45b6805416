// A facade over the real control stand-in, against the simulator running
// in-process and logged in as the demo account.
#pragma once

#include "service_test_util.h"

#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "TellaneDailyLog.h"
#include "schema_upgrade.h"

#include <csignal>
#include <optional>
#include <thread>

// Each test owns a running simulator, a database and a service. The constructor builds the control
// and then the service on it; tests move the session on with LogIn and PumpUntil.
class SimServiceTest : public ::testing::Test {
protected:
    SimServiceTest()
    {
        using namespace std::chrono_literals;
        // Writing to a socket the peer has closed raises SIGPIPE, whose default action would end
        // the whole test process.
        std::signal(SIGPIPE, SIG_IGN);
        PrepareDatabaseAtStart(prog.db);
        TellaneSimOptions o;
        o.connectTimeout = 1000ms;
        o.readTimeout = 30000ms;
        o.eventWait = 200ms;
        o.retryDelay = 100ms;
        o.log = TellaneLogToDailyLog(prog.log);
        // Held in an optional so that it can be built here, after its options are filled in.
        sim.emplace("127.0.0.1", server->Port(), events, o);
        CTellaneService::Environment env;
        env.strProgramFolder = prog.folder;
        env.strUserDataHome = (prog.dir.Path() / "data").string();
        env.strRegistryConfigHome = (prog.dir.Path() / "config").string();
        svc = std::make_unique<CTellaneService>(*sim, ui, prog.db, prog.log, env);
    }
    ~SimServiceTest() override
    {
        // The service was built on the control, so it goes first, and the control goes while
        // events still exists.
        svc.reset();
        sim.reset();
    }

    // Pumps the events until done() holds; false after 15 s.
    bool PumpUntil(const std::function<bool()> &done)
    {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        for (;;) {
            // Pumping and checking come before the deadline test, so done() is checked at least
            // once.
            events.Pump(*svc);
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(10ms);
        }
    }
    void LogIn()
    {
        int detail = -1;
        ASSERT_EQ(svc->Tellane_Login(kServerTypeService, svc->GetServiceKey(), hvsim::kDemoUser, hvsim::kDemoPassword,
                                     &detail),
                  kLoginRequestAccepted);
        ASSERT_TRUE(PumpUntil([&] { return svc->IsLogined(); }));
        svc->Reload_GetUserPhoneList();
    }
    hvsim_test::Answer AdminOk(const std::string &command, Json::Value body)
    {
        // The body is a by-value copy, so adding the user leaves the caller's object unchanged.
        body["user"] = hvsim::kDemoUser;
        hvsim_test::Answer a = admin.Admin(command, body);
        EXPECT_EQ(a.status, 200) << command;
        return a;
    }

    // The order of these members matters: the server needs the folder's path, and admin needs the
    // server's port.
    hvsim_test::TempFolder simDir;
    std::optional<hvsim_test::SimTestServer> server{std::in_place, simDir.Path()};
    hvsim_test::SimClient admin{server->Port(), hvsim_test::kClientB};
    ProgramFolder prog;
    CTellaneEventDispatcher events;
    std::optional<CTellaneSim> sim;
    FakeServiceUi ui;
    std::unique_ptr<CTellaneService> svc;
};
