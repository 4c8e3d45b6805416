/*
 * Records what the service asks of its windows and sets up the temporary program folder, the
 * injected clock and the line data that tests run on. The fake windows show nothing and start no
 * timer: the calls handled here leave an entry in one shared journal, and many also keep their
 * arguments in a list, so a test can check both order and details. ProgramFolder builds the
 * database and the log folder inside a TempDir, and ServiceTest creates the service over them.
 */
#include "service_test_util.h"

#include "HVDTypes.h"
#include "delivered_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

// Only yes/no questions use up an answer; other kinds return Ok and leave the queue alone, so a
// test queues answers for the questions alone.
IServiceUi::MsgBoxAnswer FakeServiceUi::MessageBox(const std::string &text, const std::string &caption, MsgBoxKind kind)
{
    journal.push_back("MessageBox");
    boxes.push_back({text, caption, kind});
    if (kind != MsgBoxKind::QuestionYesNo)
        return MsgBoxAnswer::Ok;
    if (answers.empty())
        return MsgBoxAnswer::No;
    const MsgBoxAnswer a = answers.front();
    answers.pop_front();
    return a;
}

void FakeServiceUi::ShowUserMsg(const std::string &text, int width, int height, int milliseconds)
{
    journal.push_back("ShowUserMsg");
    toasts.push_back({text, width, height, milliseconds});
}

void FakeServiceUi::SetTimer(int timerId, int milliseconds)
{
    journal.push_back("SetTimer(" + std::to_string(timerId) + ")");
    timersSet.emplace_back(timerId, milliseconds);
}

void FakeServiceUi::KillTimer(int timerId)
{
    journal.push_back("KillTimer(" + std::to_string(timerId) + ")");
    timersKilled.push_back(timerId);
}

// The journal entry leaves out lParam; it is kept in posted.
void FakeServiceUi::PostMessage(int message, intptr_t wParam, intptr_t lParam)
{
    journal.push_back("PostMessage(" + std::to_string(message) + "," + std::to_string(wParam) + ")");
    posted.push_back({message, wParam, lParam});
}

void FakeServiceUi::Progress_Begin(int total, const std::string &text, int position)
{
    journal.push_back("Progress_Begin(" + std::to_string(total) + "," + text + "," + std::to_string(position) + ")");
}

void FakeServiceUi::Progress_End()
{
    journal.push_back("Progress_End");
}

void FakeServiceUi::LoadData()
{
    journal.push_back("LoadData");
    ++loadData;
}

void FakeServiceUi::Logout_ResetUserSession()
{
    journal.push_back("Logout_ResetUserSession");
    ++sessionResets;
}

void FakeServiceUi::TrayIcon_Update()
{
    journal.push_back("TrayIcon_Update");
}

void FakeServiceUi::SetConnectStatusButton(int bitmapId, const std::string &tooltip)
{
    journal.push_back("SetConnectStatusButton(" + std::to_string(bitmapId) + ")");
    buttons.emplace_back(bitmapId, tooltip);
}

void FakeServiceUi::SetUserPhoneStatusText(const std::string &text)
{
    journal.push_back("SetUserPhoneStatusText");
    statusTexts.push_back(text);
}

void FakeServiceUi::UserPhoneList_Changed()
{
    journal.push_back("UserPhoneList_Changed");
}

void FakeServiceUi::SessionDataReadAgain(unsigned readKinds)
{
    journal.push_back("SessionDataReadAgain(" + std::to_string(readKinds) + ")");
    readAgain.push_back(readKinds);
}

void FakeServiceUi::Addressbook_CloseEntryWindows()
{
    journal.push_back("Addressbook_CloseEntryWindows");
}

void FakeServiceUi::LoginDlg_ClearPassword()
{
    journal.push_back("LoginDlg_ClearPassword");
    ++passwordCleared;
}

void FakeServiceUi::LoginDlg_ShowNotice(const std::string &text)
{
    journal.push_back("LoginDlg_ShowNotice");
    loginNotices.push_back(text);
}

TempDir::TempDir()
{
    // mkdtemp replaces the six X in place, so it needs a writable string; afterwards pattern holds
    // the real folder name.
    std::string pattern = (fs::path(::testing::TempDir()) / "service_test.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the process.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

// Joins the files directly in the folder, in no fixed order. A folder that cannot be opened gives
// an empty string.
std::string ReadAllFiles(const fs::path &folder)
{
    std::string all;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        all += ss.str();
    }
    return all;
}

ProgramFolder::ProgramFolder() : folder(dir.Path().string() + "/"), log(folder, "HalvickLog")
{
    fs::create_directories(dir.Path() / "Log");
    std::string error;
    // The delivered files must exist before OpenDB, and || skips the opening when creating them
    // failed, so error still tells of the first failure.
    if (!CreateDeliveredDatabases(folder, false, error) || !db.OpenDB(folder, "Halvick.dat", error))
        throw std::runtime_error("program folder: " + error);
    log.SetEnabled(true);
}

ServiceTest::ServiceTest() : m_now(std::chrono::system_clock::now())
{
    Restart();
}

CTellaneService::Environment ServiceTest::Env()
{
    CTellaneService::Environment env;
    env.strProgramFolder = m_prog.folder;
    env.strUserDataHome = DataHome().string();
    env.strRegistryConfigHome = ConfigHome().string();
    // Reads m_now on each call, so a test moves the service's time by assigning to m_now;
    // otherwise it stands still.
    env.clock = [this] { return m_now; };
    return env;
}

void ServiceTest::Restart()
{
    // The old service is destroyed before the new one is built; plain assignment would have both
    // alive at once over the same database and control.
    m_svc.reset();
    m_svc = std::make_unique<CTellaneService>(m_fake, m_ui, m_prog.db, m_prog.log, Env());
}

HVDUserPhoneData MakeLine(const std::string &userPhone, const std::string &hvPhone, int first)
{
    static const char *const kNumbers[] = {
        "nPermitCtc",
        "nPermitInterCtc",
        "nPermitTollLineCtc",
        "nPermitLocalCtc",
        "nPermitMobileCtc",
        "nPermitCid",
        "nPermitSmsSend",
        "nPermitSmsRecv",
        "nIsMainCallerPhone",
        "nUserPhoneState",
        "nSmsCount_SendLimit",
        "nSmsCount_Sent",
        "nSmsCount_FreeRemained",
        "nRecordSvcType",
        "nRecordFlag",
        "nRecordUsed",
        "nRecordPermission",
        "nAiRecord",
        "nAiMemo",
        "nForwardRecord",
        "nCallTermEnable",
        "nCallTermEnableInc",
        "nCallTermEnableOut",
        "nCallTermExecTime",
        "nCallTermNotiTime",
        "nCallTermMentTime",
    };
    HVDUserPhoneData line;
    line.SetText("strUserPhone", userPhone).SetText("strHVPhone", hvPhone).SetText("strForwardPhone", "0311112222");
    // With first = 1 the numbers run from 1 for nPermitCtc to 26 for nCallTermMentTime. Each
    // property has its own value, so a mix-up shows; a name inserted in the list shifts those
    // after it.
    int n = first;
    for (const char *name : kNumbers)
        line.SetNumber(name, n++);
    return line;
}
