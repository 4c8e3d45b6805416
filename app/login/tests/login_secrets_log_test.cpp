// A whole login with a saved password, as the program runs it, against the
// simulator in-process: the saved password is decrypted, the facade logs in
// through the control's stand-in, the login settings are stored again, the
// login log is posted and the user logs out. Afterwards no log file holds
// the password, its cipher text, the service key or the launcher token, not
// even their beginnings.
#include "CTellaneSim.h"
#include "CommandLineTokens.h"
#include "CurlGlobal.h"
#include "DemoSeed.h"
#include "HttpServer.h"
#include "LoginLogSender.h"
#include "SavedLogin.h"
#include "ServiceSettings.h"
#include "SimTestServer.h"
#include "TellaneDailyLog.h"
#include "daily_log.h"
#include "service_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Every file under folder, each with its name, for the failure message.
std::vector<std::pair<std::string, std::string>> ReadEveryFile(const fs::path &folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        files.emplace_back(entry.path().filename().string(), ss.str());
    }
    return files;
}

TEST(LoginSecretsLog, AWholeLoginWithASavedPasswordLogsNoSecret)
{
    std::signal(SIGPIPE, SIG_IGN);
    CCurlGlobal curl;
    hvsim_test::TempFolder simDir;
    hvsim_test::SimTestServer server(simDir.Path());

    ProgramFolder prog;
    prog.db.SetLogEnable(true);
    const std::string keyPath = (prog.dir.Path() / "data" / "HV Halvick" / "install.key").string();
    const std::string password = hvsim::kDemoPassword;

    // The program starts as the launcher starts it, with its token.
    const std::string token(kDefaultLauncherToken);
    prog.log.WriteF("CHalvickApp::InitInstance() strCmdLine=%s",
                    CommandLineForLog("[VerChk=" + token + "][LogEnable=Y]").c_str());

    // An earlier login on this PC saved the password.
    ASSERT_EQ(prog.db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", hvsim::kDemoUser), DBRET_OK);
    ASSERT_EQ(prog.db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", std::string(kSavedPasswordNone)), DBRET_OK);
    Save_UserLoginOpt(prog.db, prog.log, keyPath, hvsim::kDemoUser, password, false);
    std::string cipher;
    ASSERT_EQ(prog.db.SysConfig_Get("", "AUTO_LOGIN", "USER_PASSWORD", cipher), DBRET_OK);
    ASSERT_GT(cipher.size(), 8u);
    ASSERT_NE(cipher, kSavedPasswordNone);

    // This run: the saved login is read and the login goes out by itself.
    const SavedLogin saved = LoadSavedLogin(prog.db, keyPath, prog.log);
    ASSERT_TRUE(saved.bAutoLogin);
    ASSERT_EQ(saved.strUserPassword, password);

    CTellaneEventDispatcher events;
    TellaneSimOptions simOptions;
    simOptions.connectTimeout = 1000ms;
    simOptions.readTimeout = 3000ms;
    simOptions.eventWait = 200ms;
    simOptions.retryDelay = 100ms;
    simOptions.log = TellaneLogToDailyLog(prog.log);
    CTellaneSim tellane("127.0.0.1", server.Port(), events, simOptions);
    FakeServiceUi ui;
    CTellaneService::Environment env;
    env.strProgramFolder = prog.folder;
    env.strUserDataHome = (prog.dir.Path() / "data").string();
    env.strRegistryConfigHome = (prog.dir.Path() / "config").string();
    CTellaneService svc(tellane, ui, prog.db, prog.log, env);
    const std::string key = svc.GetServiceKey();

    int detail = -1;
    ASSERT_EQ(svc.Tellane_Login(kServerTypeService, key, saved.strUserID, saved.strUserPassword, &detail),
              kLoginRequestAccepted);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!(svc.IsLogined() && svc.GetConnectStatus() == kConnectConnected)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the login was not confirmed";
        events.Pump(svc);
        std::this_thread::sleep_for(10ms);
    }

    // The steps after a completed login: the login settings stored, the
    // line subscription's key passed, the login log posted.
    Save_UserLoginOpt(prog.db, prog.log, keyPath, saved.strUserID, saved.strUserPassword, saved.bMiniMode);
    std::string newCipher;
    ASSERT_EQ(prog.db.SysConfig_Get("", "AUTO_LOGIN", "USER_PASSWORD", newCipher), DBRET_OK);
    svc.Tellane_LineJoin(key);
    {
        CLoginLogSender sender(prog.log);
        LoginLogJob job;
        job.strUrl = MakeLoginLogUrl("127.0.0.1:" + std::to_string(server.Port()));
        job.request.strUserID = saved.strUserID;
        job.request.strAuthKey = key;
        std::promise<LoginLogOutcome> done;
        sender.Start(job, [&](const LoginLogOutcome &o) { done.set_value(o); });
        auto future = done.get_future();
        ASSERT_EQ(future.wait_for(20s), std::future_status::ready);
        EXPECT_EQ(future.get().nStatusCode, 200);
    }
    svc.Tellane_Logout(false);
    events.Pump(svc);

    const auto files = ReadEveryFile(prog.dir.Path() / "Log");
    ASSERT_FALSE(files.empty());
    std::string all;
    for (const auto &[name, text] : files)
        all += text;
    // The road was logged, so the absence below means something.
    for (const char *logged : {"CHalvickDlg::Tellane_Login() nServerType=1", "INSERT INTO SysConfig",
                               "CLoginDlg::NotiLoginLogThread() [SEND]", "[VerChk=(len=36)]"})
        EXPECT_NE(all.find(logged), std::string::npos) << logged << "\n" << all;

    struct Secret {
        const char *what;
        std::string text;
    };
    const Secret secrets[] = {
        {"password", password},
        {"password's end", password.substr(2)},
        {"saved cipher text", cipher},
        {"saved cipher text's beginning", cipher.substr(0, 8)},
        {"new cipher text's beginning", newCipher.substr(0, 8)},
        {"service key", key},
        {"service key's beginning", key.substr(0, 8)},
        {"service key masked", key.substr(0, 2) + "~"},
        {"launcher token", token},
        {"launcher token's beginning", token.substr(0, 8)},
        {"launcher token masked", token.substr(0, 2) + "~"},
    };
    for (const auto &[name, text] : files)
        for (const Secret &s : secrets)
            EXPECT_EQ(text.find(s.text), std::string::npos) << s.what << " in " << name << ":\n" << text;
}

} // namespace
