// The main window against the simulator: an incoming call or a received
// message played by the service's side comes up in the native caller popup,
// after the program has stored it; the end of a call and the results the
// popups do not show behave as the popup manager decides.
#include "CCidDlg.h"
#include "CCidManagerDlg.h"
#include "CHalvickDlg.h"
#include "CQDBManager.h"
#include "DemoSeed.h"
#include "SavedLogin.h"
#include "SavedPassword.h"
#include "ScreenCapture.h"
#include "SimTestServer.h"
#include "StartValues.h"
#include "UserDataFolder.h"
#include "daily_log.h"
#include "delivered_files.h"
#include "main_gui_test_support.h"
#include "main_window_end.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char *kPeer = "01077778888";
// Calls and messages dial this number, yet the popups report the callee as 0212345678, so a check
// on the callee must not expect this value back.
constexpr const char *kLine = "07045671001";

// Each test gets its own program folder, simulator and logged-in main window. SetUp prepares the
// files and the environment before the window starts. The tests then play service events through
// Admin and pump the event loop until the window has reacted.
class CallPopupsTest : public ::testing::Test {
protected:
    // ProgramFolder() reads m_folder here, which works because m_folder is declared, and so
    // constructed, before m_log.
    CallPopupsTest() : m_log(ProgramFolder(), "HalvickLog") {}

    void SetUp() override
    {
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // The value is copied into a string because setenv below may invalidate the pointer.
            // An unset variable is kept as nullopt, so that TearDown unsets it again and does not
            // leave it set but empty.
            const char *old = std::getenv(name);
            m_savedEnv.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        ::setenv("XDG_CONFIG_HOME", (m_folder.Path() / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_folder.Path() / "data").c_str(), 1);
        // LogHas iterates over this folder, and directory_iterator throws if it does not exist.
        fs::create_directories(m_folder.Path() / "Log");
        std::string error;
        ASSERT_TRUE(CreateDeliveredDatabases(ProgramFolder(), false, error)) << error;
        m_log.SetEnabled(true);
        {
            // A saved login: the program logs in by itself.
            CQDBManager db;
            // The enclosing block destroys this database object before the main window is created.
            ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
            const std::string cipher =
                GetEncryptedPassword(InstallKeyPathOf(DefaultUserDataHome()), hvsim::kDemoPassword);
            ASSERT_EQ(db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", hvsim::kDemoUser), 0);
            ASSERT_EQ(db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", cipher), 0);
        }
        HalvickStartValues values;
        values.strProgramFolder = ProgramFolder();
        values.strFileVersion = "1.0.0.0";
        values.tellaneSim = {"127.0.0.1", m_server.Port()};
        // The simulator is also the version and data server.
        values.servers.SetServer("127.0.0.1", m_server.Port());
        // The weak reference does not own the window, so TearDown has to end it.
        m_dlg = new CHalvickDlg(values, m_log);
        m_dlg->Start();
        // The login alone is not enough: Popups() dereferences CidManager(), so the manager must
        // exist before a test body runs.
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->CidManager(); }, 30s));
        SetPopups(true);

        // This entry ties kPeer to a name. It goes in through the window's own database object,
        // after the login.
        CAddressTbData entry;
        entry.m_nAgType = 2;
        entry.m_llArNo = 9001;
        entry.m_strArName = "홍길동";
        entry.m_strMobilePhone = kPeer;
        ASSERT_GE(m_dlg->GetDB().Address_Add(entry), 0);
    }
    void TearDown() override
    {
        // The window goes first, while the server, the log and the folders it was given still
        // exist. The environment is restored only after that.
        EndMainWindow(m_dlg);
        for (const auto &[name, value] : m_savedEnv) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

    std::string ProgramFolder() const { return m_folder.Path().string() + "/"; }
    CCidManagerCore &Popups() { return m_dlg->CidManager()->Core(); }
    // 2 turns the popups on and 1 turns them off. Only the options change here, so a popup that is
    // already up has to be closed separately.
    void SetPopups(bool on)
    {
        m_dlg->UserOptions().m_nCidPopupEnable = on ? 2 : 1;
        m_dlg->UserOptions().m_nCidPopupTime = 60;
    }
    // Returns the id the simulator gave the call or message, which the other helpers use as the
    // log number. The status check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value. An answer without an id gives an empty string, on which std::stoll in those
    // helpers throws.
    std::string Admin(const char *command, std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        const hvsim_test::Answer a = m_admin.Admin(command, hvsim_test::UserBody(hvsim::kDemoUser, members));
        EXPECT_EQ(a.status, 200) << a.body;
        return a.body["id"].asString();
    }
    // The result is judged by the number found in the record, not by the return code, so it can be
    // polled before the row exists.
    bool Stored(const std::string &id)
    {
        CCallLogTbData rec;
        m_dlg->GetDB().CallLog_Get(std::stoll(id), rec);
        return rec.m_llCallLogNo == std::stoll(id);
    }
    // The handler of the call's end has run (it writes this line first and
    // ends within the same turn of the event loop).
    bool EndHandled(const std::string &id) { return LogHas("OnEvent_Tellane_CallTerminate() sDBID=" + id); }
    // Reads all the files again on each call, so a polling caller sees lines written since its
    // last try.
    bool LogHas(const std::string &text)
    {
        std::string all;
        for (const auto &f : fs::directory_iterator(m_folder.Path() / "Log")) {
            std::ifstream in(f.path());
            std::stringstream read;
            read << in.rdbuf();
            all += read.str();
        }
        return all.find(text) != std::string::npos;
    }
    // Null while the manager has no popup data for the number. The tests look it up again after
    // each wait and do not keep the pointer, since pumping events can replace or close a popup.
    const CidPopupData *PopupOf(const std::string &id) { return Popups().FindDataByLogNo(std::stoll(id)); }
    // Counts real windows, where PopupOf sees only the manager's data. A destroyed top-level
    // window can stay in the wx list until idle time, hence the test for pending deletion.
    int ShownNativePopups()
    {
        int n = 0;
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *dlg = dynamic_cast<CCidDlg *>(w); dlg && dlg->IsShown() && !dlg->IsBeingDeleted())
                ++n;
        return n;
    }

    // The order of the members matters: m_log needs m_folder, m_server needs m_simDir, and m_admin
    // needs the port of m_server. Destruction runs in reverse.
    hvsim_test::TempFolder m_folder;
    std::vector<std::pair<const char *, std::optional<std::string>>> m_savedEnv;
    CDailyLog m_log;
    hvsim_test::TempFolder m_simDir;
    hvsim_test::SimTestServer m_server{m_simDir.Path()};
    hvsim_test::SimClient m_admin{m_server.Port(), hvsim_test::kClientB};
    wxWeakRef<CHalvickDlg> m_dlg;
};

TEST_F(CallPopupsTest, AnIncomingCallIsStoredThenShownAndItsEndFollowsTheRecording)
{
    // Ringing: the native popup names the caller from the address book.
    const std::string plain = Admin("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "ringing"}});
    ASSERT_TRUE(PumpUntil([&] { return PopupOf(plain) != nullptr; }));
    // Checked without pumping again: the row must already be there when the popup data is first
    // seen.
    EXPECT_TRUE(Stored(plain));
    EXPECT_NE(PopupOf(plain)->strCallerInfo.find("홍길동"), std::string::npos) << PopupOf(plain)->strCallerInfo;
    EXPECT_EQ(PopupOf(plain)->strCalleePhone, "0212345678");
    // The window may appear some turns of the event loop after its data, so this check waits.
    EXPECT_TRUE(PumpUntil([&] { return ShownNativePopups() == 1; }));

    // Answered, then ended: 291 closes the call's 201 and 200 popups, and a
    // call that was not recorded ends with none.
    Admin("call", {{"id", plain}, {"result", 200}});
    ASSERT_TRUE(PumpUntil([&] { return PopupOf(plain) && PopupOf(plain)->nCallResult == 200; }));
    // Still one: the popup for 200 has taken the place of the ringing one and does not stand
    // beside it.
    EXPECT_EQ(Popups().GetCount(), 1);
    Admin("call", {{"id", plain}, {"end", true}});
    ASSERT_TRUE(PumpUntil([&] { return EndHandled(plain); }));
    EXPECT_EQ(Popups().GetCount(), 0);

    // A recorded call gets a new popup that says the call ended.
    const std::string recorded =
        Admin("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "ringing"}, {"record", true}});
    Admin("call", {{"id", recorded}, {"result", 200}});
    ASSERT_TRUE(PumpUntil([&] { return PopupOf(recorded) && PopupOf(recorded)->nCallResult == 200; }));
    Admin("call", {{"id", recorded}, {"end", true}});
    ASSERT_TRUE(PumpUntil([&] { return PopupOf(recorded) && PopupOf(recorded)->nCallResult == 291; }));
    EXPECT_EQ(PopupOf(recorded)->nDisplayState, 2);
    EXPECT_EQ(Popups().GetCount(), 1);
}

TEST_F(CallPopupsTest, ResultsOutsideThePopupListAndPopupsOffStoreWithoutAPopup)
{
    const std::string unlisted = Admin("call", {{"from", kPeer}, {"to", kLine}, {"result", 205}});
    ASSERT_TRUE(PumpUntil([&] { return Stored(unlisted); }));
    EXPECT_EQ(Popups().GetCount(), 0);

    const std::string memo = Admin("call", {{"from", kPeer}, {"to", kLine}, {"result", 209}});
    ASSERT_TRUE(PumpUntil([&] { return PopupOf(memo) != nullptr; }));
    EXPECT_EQ(PopupOf(memo)->nCidKind, 4);
    // Clears the memo's popup, so that the zero count at the end speaks only for the missed call.
    Popups().CloseAllCidWindows();

    SetPopups(false);
    const std::string missed = Admin("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "missed"}});
    // Waiting for the end handler, not just for the stored row, also covers a popup that the end
    // of the call might have raised.
    ASSERT_TRUE(PumpUntil([&] { return EndHandled(missed); }));
    EXPECT_TRUE(Stored(missed));
    EXPECT_EQ(Popups().GetCount(), 0);
}

TEST_F(CallPopupsTest, AReceivedMessageIsStoredThenShownUnlessTheServiceBlockedIt)
{
    const auto storedSms = [&](const std::string &id) {
        CSmsLogTbData rec;
        m_dlg->GetDB().SmsLog_Get(std::stoll(id), rec);
        return rec.m_llSmsLogNo == std::stoll(id);
    };
    // Pairs the picture flag sent with the popup kind expected: 2 for plain text, 21 with a
    // picture.
    const struct Case {
        bool picture;
        int kind;
    } cases[] = {{false, 2}, {true, 21}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string id =
            Admin("message", {{"from", kPeer}, {"to", kLine}, {"text", "안녕하세요"}, {"picture", c.picture}});
        ASSERT_TRUE(PumpUntil([&] { return PopupOf(id) != nullptr; }));
        EXPECT_TRUE(storedSms(id));
        EXPECT_EQ(PopupOf(id)->nCidKind, c.kind);
    }
    Popups().CloseAllCidWindows();

    const std::string blocked = Admin("message", {{"from", kPeer}, {"to", kLine}, {"text", "광고"}, {"block", 1}});
    int count = 0;
    // The row in SmsBlockedLog shows that the message has been handled. Without this wait, the two
    // absence checks below could pass simply because nothing had arrived yet.
    ASSERT_TRUE(PumpUntil([&] {
        m_dlg->GetDB().GetCount_ByQuery("SELECT COUNT(*) FROM SmsBlockedLog WHERE nSmsLogNo = ?", {std::stoll(blocked)},
                                        &count);
        return count == 1;
    }));
    EXPECT_FALSE(storedSms(blocked));
    EXPECT_EQ(Popups().GetCount(), 0);
}

TEST_F(CallPopupsTest, ARecordingOfARecentCallWithATranscriptMemoShowsTheAiMemoPopup)
{
    const std::string id = Admin("call", {{"from", kPeer}, {"to", kLine}, {"record", true}, {"aiMemo", 1}});
    ASSERT_TRUE(PumpUntil([&] { return EndHandled(id); }));
    // Closes what the recorded call's end left up, so the popup found below comes from the
    // recording.
    Popups().CloseAllCidWindows();
    CCallLogTbData call;
    // The recording is announced with the call time as the program stored it, so both carry the
    // same time.
    m_dlg->GetDB().CallLog_Get(std::stoll(id), call);
    Admin(
        "add-recording",
        {{"callNo", id}, {"caller", kPeer}, {"callee", "0212345678"}, {"callTime", call.m_strCallTime}, {"aiMemo", 1}});
    ASSERT_TRUE(PumpUntil([&] { return PopupOf(id) && PopupOf(id)->nCidKind == 41; }));
}

TEST_F(CallPopupsTest, ACallerKnownOnlyFromTheCallHistoryIsNamedFromItsNewestCall)
{
    // The history is whole once the loading after the login has ended.
    ASSERT_TRUE(PumpUntil([&] { return LogHas("CHalvickDlg::LoadData() End."); }, 60s));
    // Earlier calls of the caller, stored with the names they had; no
    // address-book entry has the number. Newer calls of numbers that end
    // nearly as it does.
    struct Earlier {
        int64_t no;
        int direct;
        const char *time, *caller, *callee, *name;
    };
    // 01055556666 is the caller in 990001 and the callee in 990002. The later of the two, of
    // 2026-01-02, must win, which gives 김철수 without the old-name suffix. The February rows are
    // newer still but must not match: 0255556666 shares the last eight digits, and 01055556660
    // differs only in the last one.
    const Earlier earlier[] = {
        {990001, 2, "2026-01-01 09:00:00", "01055556666", kLine, "김철수 (옛 이름)"},
        {990002, 1, "2026-01-02 09:00:00", kLine, "01055556666", "김철수"},
        {990003, 2, "2026-02-01 09:00:00", "0255556666", kLine, "다른 회사"},
        {990004, 2, "2026-02-01 09:00:00", "01055556660", kLine, "다른 사람"},
    };
    for (const Earlier &e : earlier) {
        CCallLogTbData call;
        call.m_llCallLogNo = e.no;
        call.m_nCallDirect = e.direct;
        call.m_strCallTime = e.time;
        call.m_strCallerPhone = e.caller;
        call.m_strCalleePhone = e.callee;
        call.m_nCallResult = 200;
        // Direction 1, where kLine is the caller, is stored as kind 2, and direction 2 as kind 3.
        call.m_nCallKind = e.direct == 1 ? 2 : 3;
        call.m_strPeerName = e.name;
        ASSERT_EQ(m_dlg->GetDB().CallLog_Add(call), 0);
    }

    const std::string id = Admin("call", {{"from", "01055556666"}, {"to", kLine}, {"outcome", "ringing"}});
    ASSERT_TRUE(PumpUntil([&] { return PopupOf(id) != nullptr && ShownNativePopups() == 1; }));
    // Compared whole, unlike the address-book case: the name from the history, then the number
    // with dashes.
    EXPECT_EQ(PopupOf(id)->strCallerInfo, "김철수 (010-5555-6666)");
    CCallLogTbData stored;
    ASSERT_EQ(m_dlg->GetDB().CallLog_Get(std::stoll(id), stored), 0);
    // The name is also written into the new call's own row, not only shown in the popup.
    EXPECT_EQ(stored.m_strPeerName, "김철수");
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *popup = dynamic_cast<CCidDlg *>(w); popup && popup->IsShown()) {
            // The condition is never true, so this just runs the event loop for the full 300 ms,
            // and its result is ignored.
            PumpUntil([] { return false; }, 300ms); // let the popup paint
            popup->Refresh();
            popup->Update();
            EXPECT_TRUE(
                SaveWindowScreenshot(popup->GetScreenRect(), TestOutputFolder() + "/cid_popup_named_from_history.png"));
        }
}

} // namespace
