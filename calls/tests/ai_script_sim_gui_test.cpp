// The transcript window against the simulator running in-process, as the
// program opens it: the recording-download button clicked with the pointer
// brings the save dialog, and the recording the service holds is saved
// under the name the dialog offers. Screenshots are left in this build
// folder.
#include "CAIScriptDlg.h"
#include "CUiLocale.h"
#include "CWebWindow.h"
#include "FileWindowProbe.h"
#include "ModalWindows.h"
#include "PageElementProbe.h"
#include "ScopedEnv.h"
#include "ScreenCapture.h"
#include "TempFolder.h"
#include "ai_script_service_source.h"
#include "base64_text.h"
#include "gui_test_support.h"
#include "sim_service_fixture.h"
#include "text_util.h"
#include "transcript_fields.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kWebWait{90};
constexpr char kLine[] = "0212345678"; // the demo account's recorded line
constexpr char kPeer[] = "01011112222";

const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

std::string Today() { return wxDateTime::Now().Format("%Y-%m-%d").utf8_string(); }

std::string ReadBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AIScriptSimGuiTest : public SimServiceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        LogIn();
        prog.db.SetUserID(hvsim::kDemoUser);
        m_source =
            std::make_unique<CAIScriptServiceSource>(*svc, prog.db, [] { return std::string(hvsim::kDemoUser); });
        ASSERT_FALSE(m_dir.empty());
    }

    // An incoming AI-recorded call of the account with two recordings (a
    // minute apart, of at least audioBytes each), one of them transcribed.
    void AddCall(int64_t callNo, const std::string &day, int64_t audioBytes, int transcribed)
    {
        Json::Value call(Json::objectValue);
        call["caller"] = kPeer;
        call["callee"] = kLine;
        call["time"] = day + " 10:00:00";
        call["recorded"] = 1;
        call["aiRecord"] = 1;
        call["id"] = Json::Int64(callNo);
        AdminOk("add-call", call);
        for (int i = 0; i < 2; ++i) {
            Json::Value body(Json::objectValue);
            body["callNo"] = std::to_string(callNo);
            body["recordingId"] = i;
            body["caller"] = kPeer;
            body["callee"] = kLine;
            body["callTime"] = day + " 10:00:00";
            body["beginTime"] = day + " 10:0" + std::to_string(i) + ":00";
            body["endTime"] = day + " 10:0" + std::to_string(i + 1) + ":05";
            body["audioBytes"] = Json::Int64(audioBytes);
            AdminOk("add-recording", body);
        }
        Json::Value body(Json::objectValue);
        body["callNo"] = std::to_string(callNo);
        body["recordingId"] = transcribed;
        Json::Value lines(Json::arrayValue);
        for (const char *text : {"예약 문의입니다", "네 말씀하세요"}) {
            Json::Value line(Json::objectValue);
            line["text"] = text;
            line["type"] = lines.empty() ? 4 : 2;
            lines.append(line);
        }
        body["lines"] = lines;
        AdminOk("add-transcript", body);
    }
    // The window's fields as the program's opener makes them.
    AIScriptWindowFields FieldsOf(int64_t callNo, int index)
    {
        CCallLogTbData call;
        EXPECT_EQ(m_source->GetCall(callNo, call), 0);
        call.m_llCallLogNo = callNo;
        CRecordLogTbDataList records;
        EXPECT_EQ(m_source->GetRecords(callNo, records), 0);
        EXPECT_GT(records.GetCount(), index);
        return MakeAIScriptFields(call, records, index, 0, m_source->RecordPermissionOf(kLine));
    }
    std::string Eval(CAIScriptDlg &dlg, const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(dlg.Web().RunPageScript(script, &out)) << script;
        return out;
    }

    std::unique_ptr<CAIScriptDlg, FrameDeleter> Open(int64_t callNo, int index)
    {
        std::unique_ptr<CAIScriptDlg, FrameDeleter> dlg(
            new CAIScriptDlg(nullptr, *m_source, prog.log, [this] { ++m_closeRequests; }));
        dlg->SetInformer([this](const std::string &text, long) { m_messages.push_back(text); });
        dlg->Open(FieldsOf(callNo, index));
        return dlg;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<CAIScriptServiceSource> m_source;
    TempFolder m_folder{"hv_ai_script"};
    const std::filesystem::path &m_dir = m_folder.Path();
    std::vector<std::string> m_messages;
    int m_closeRequests = 0;
};

} // namespace

// The recording-download button, clicked as the user clicks it: the save
// dialog opens on the documents folder offering the recording's name, and
// Enter there writes the recording the service holds, byte for byte, under
// that name.
TEST_F(AIScriptSimGuiTest, RecordDownloadButtonSavesTheRecordingThroughTheSaveDialog)
{
    const std::string day = Today();
    AddCall(8100, day, 300'000, 1);
    const ScopedEnv documents("XDG_DOCUMENTS_DIR", m_dir.string());
    const ScopedEnv settings("GSETTINGS_BACKEND", "memory");
    // The toolkit's texts in Korean, as the program sets them.
    CUiLocale locale;
    ASSERT_TRUE(locale.IsSet()) << "no Korean locale on this machine";
    // A file already there, for the dialog's list to show.
    std::ofstream(m_dir / "older.mp3") << "older";

    // The call's second recording: its own index and begin time name it.
    const auto dlg = Open(8100, 1);
    ASSERT_TRUE(::PumpUntil([&] {
        return dlg->IsShownOnScreen() &&
               Eval(*dlg, "var t = document.querySelector('#scriptList .line .text'); t ? t.textContent : ''") ==
                   "예약 문의입니다" &&
               !Eval(*dlg, "document.getElementById('playTitle').textContent").empty();
    }, kWebWait)) << "shown " << dlg->IsShownOnScreen() << ", result " << dlg->Core().GetRecordTextResult()
                  << ", messages " << m_messages.size() << (m_messages.empty() ? "" : m_messages[0]) << ", page "
                  << Eval(*dlg, "document.body ? document.body.textContent : ''");
    PumpFor(300ms);
    EXPECT_TRUE(SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/transcript_record_download.png"));
    const std::optional<wxPoint> at = PageElementCentre(dlg->Web(), "document.getElementById('btnRecordDownload')");
    ASSERT_TRUE(at.has_value());
    // Enter takes the name the dialog offers.
    FileWindowUser user(TestOutputFolder() + "/transcript_record_save_dialog.png", WXK_RETURN);
    ASSERT_TRUE(MovePointerUntil(*at, [&] { return wxGetMousePosition() == *at; }));
    wxUIActionSimulator().MouseClick();

    const std::string name = std::string(kLine) + "-" + kPeer + "-" + GetDigitsOnly(day) + "100100-1.mp3";
    const std::filesystem::path saved = m_dir / name;
    ASSERT_TRUE(::PumpUntil([&] { return std::filesystem::exists(saved) && InnermostModalWindow() == nullptr; },
                            kWebWait))
        << "listed " << user.bListed << ", offered " << user.strName;
    EXPECT_TRUE(user.bSaveWindow);
    EXPECT_EQ(user.strTitle, "다른 이름으로 저장");
    EXPECT_EQ(user.strName, name);
    EXPECT_EQ(std::filesystem::path(user.strFolder).lexically_normal(), (m_dir / "").lexically_normal());
    const auto expected = Base64Decode(m_source->GetRecordFile(8100, 1));
    ASSERT_TRUE(expected.has_value());
    EXPECT_GE(expected->size(), 300'000u);
    EXPECT_EQ(ReadBytes(saved), std::string(expected->begin(), expected->end()));
    // Nothing but the older file and the saved one: no temporary file left.
    EXPECT_EQ(Names(), (std::vector<std::string>{name, "older.mp3"}));
    EXPECT_FALSE(dlg->IsSaving());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_closeRequests, 0);
}
