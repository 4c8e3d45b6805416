// The transcript window on a display: the simulator's MP3 decoded by the
// page's player, the transcript as text, a correction stored, moves with
// the player following, the converting page, and the player learning a
// length the engine finds only after the metadata.
#include "CAIScriptDlg.h"
#include "CWebWindow.h"
#include "EventPump.h"
#include "ScreenCapture.h"
#include "SimAssets.h"
#include "ai_script_fake.h"
#include "base64_text.h"
#include "cp949.h"
#include "daily_log.h"
#include "gui_test_support.h"
#include "web_navigation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A web engine on a busy machine may take long to start or load; only a
// page that never comes waits this long.
constexpr std::chrono::seconds kWebWait{90};

const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

class AIScriptGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        m_source.b64 = Base64Encode(kHvsimToneMp3, kHvsimToneMp3Size);
        m_source.AddCall(7, 2, 200, -1, 9);
        m_source.AddCall(9, 1, 200, 7, -1);
        m_source.AddCall(5, 1, 201, -1, -1);
        m_dlg = new CAIScriptDlg(nullptr, m_source, m_log, [this] { ++m_closeRequests; });
        m_dlg->SetInformer([this](const std::string &text, long) { m_messages.push_back(text); });
    }
    void TearDown() override
    {
        m_dlg->Destroy();
        PumpUntil([] { return true; }, std::chrono::milliseconds(50));
    }
    std::string Eval(const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(m_dlg->Web().RunPageScript(script, &out)) << script;
        return out;
    }
    bool WaitForLines(const std::string &firstLineEnd)
    {
        return PumpUntil([&] {
            return m_dlg->IsShown() && Eval("var t = document.querySelector('#scriptList .line .text');"
                                            "t ? t.textContent : ''")
                                               .ends_with(firstLineEnd);
        }, kWebWait);
    }
    // The player knows the recording's length (the simulator's tone, 3.2 s)
    // and the page shows it, before anything plays.
    ::testing::AssertionResult WaitForLength()
    {
        if (PumpUntil([&] {
                return std::atof(Eval("String(Script.duration())").c_str()) > 0 &&
                       Eval("document.getElementById('playTime').textContent") == "00:00 / 00:03";
            }, kWebWait))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "player " << Eval("String(Script.duration())") << " shown '"
               << Eval("document.getElementById('playTime').textContent") << "' element "
               << Eval("var a = document.querySelector('#jpPlayer audio'); JSON.stringify({readyState: a.readyState,"
                       " networkState: a.networkState, error: a.error && a.error.code, duration: a.duration})");
    }

    FakeAIScriptSource m_source;
    CDailyLog m_log{"/nonexistent/", "HalvickLog"};
    CAIScriptDlg *m_dlg = nullptr;
    int m_closeRequests = 0;
    std::vector<std::string> m_messages;
};

} // namespace

TEST_F(AIScriptGuiTest, ShowsTheTranscriptAndPlaysTheShownRecording)
{
    m_dlg->Open(m_source.FieldsOf(7, 0));
    ASSERT_TRUE(WaitForLines(" #0"));
    EXPECT_EQ(Eval("String(document.querySelectorAll('#scriptList .line').length)"), "3");
    EXPECT_EQ(Eval("document.querySelector('#scriptList .line .text').textContent"),
              "안녕하세요 <script>window.hacked=1</script> #0");
    EXPECT_EQ(Eval("String(window.hacked)"), "undefined");
    EXPECT_EQ(Eval("document.getElementById('userPhoneNo').textContent"), "02-1234-5678");
    ASSERT_TRUE(WaitForLength());
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveWindowScreenshot(m_dlg->GetScreenRect(), TestOutputFolder() + "/transcript_window.png"));

    // A correction goes to the store with its line.
    Eval("document.getElementById('btnEdit').click();"
         "document.querySelectorAll('#scriptList textarea')[1].value = '고친 줄';"
         "document.getElementById('btnEditDone').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return !m_source.corrections.empty(); }, kWebWait));
    EXPECT_EQ(m_source.corrections[0].m_nScriptNo, 1);
    EXPECT_EQ(m_source.corrections[0].m_strScript, "고친 줄");

    // Next: the call's second recording, then the next call; the player
    // loads the recording each time shows.
    struct Step {
        const char *button;
        const char *lineEnd;
        std::pair<int64_t, int> file;
    } steps[] = {{"btnNext", " #1", {7, 1}}, {"btnNext", " #0", {9, 0}}, {"btnPrev", " #1", {7, 1}}};
    for (const Step &s : steps) {
        m_source.fileRequests.clear();
        Eval(std::string("document.getElementById('") + s.button + "').click(); 'ok'");
        ASSERT_TRUE(PumpUntil([&] { return !m_source.fileRequests.empty(); }, kWebWait)) << s.button;
        ASSERT_TRUE(WaitForLines(s.lineEnd)) << s.button;
        EXPECT_EQ(m_source.fileRequests.back(), s.file);
        EXPECT_EQ(m_dlg->Core().Fields().llCallLogNo, s.file.first);
        ASSERT_TRUE(WaitForLength());
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(AIScriptGuiTest, ALongCorrectionOfEveryLineReachesTheStore)
{
    // 120 lines corrected at once, each with quotes the page's JSON and the
    // bridge's message both escape: about 170 KB on the way.
    constexpr int kLines = 120;
    m_source.calls[7].lines.clear();
    for (int i = 0; i < kLines; ++i)
        m_source.calls[7].lines.push_back("줄 " + std::to_string(i));
    m_dlg->Open(m_source.FieldsOf(7, 0));
    ASSERT_TRUE(WaitForLines("줄 0 #0"));
    Eval("document.getElementById('btnEdit').click();"
         "var boxes = document.querySelectorAll('#scriptList textarea');"
         "for (var i = 0; i < boxes.length; ++i) boxes[i].value = i + ': ' + '고친 \"줄\" '.repeat(100);"
         "document.getElementById('btnEditDone').click(); 'ok'");
    // A short correction after it: the long one is either there before it
    // or was lost.
    Eval("document.getElementById('btnEdit').click();"
         "document.querySelectorAll('#scriptList textarea')[0].value = '끝';"
         "document.getElementById('btnEditDone').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return !m_source.corrections.empty() && m_source.corrections.back().m_strScript == "끝"; },
                          kWebWait));
    ASSERT_EQ(m_source.corrections.size(), kLines + 1u);
    std::string repeated;
    for (int k = 0; k < 100; ++k)
        repeated += "고친 \"줄\" ";
    for (int i = 0; i < kLines; ++i) {
        EXPECT_EQ(m_source.corrections[i].m_nScriptNo, i);
        EXPECT_EQ(m_source.corrections[i].m_strScript, std::to_string(i) + ": " + repeated);
    }
    // The page shows the last correction of the first line.
    EXPECT_TRUE(WaitForLines("끝"));
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveWindowScreenshot(m_dlg->GetScreenRect(), TestOutputFolder() + "/transcript_long_correction.png"));
}

TEST_F(AIScriptGuiTest, ConvertingTranscriptShowsTheConvertingPage)
{
    m_dlg->Open(m_source.FieldsOf(5, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShown(); }, kWebWait));
    EXPECT_EQ(m_dlg->Web().CurrentUrl(), OwnPageUrl("script/849.html"));
    EXPECT_NE(Eval("document.body.textContent").find("텍스트로 변환 중 입니다."), std::string::npos);
    EXPECT_EQ(Eval("String(document.getElementById('btnTextDownload').classList.contains('disabled'))"), "true");
    ASSERT_TRUE(WaitForLength());

    // Refresh once the service has the text: the transcript page.
    m_source.calls[5].textResult = 200;
    Eval("document.getElementById('btnRefresh').click(); 'ok'");
    ASSERT_TRUE(WaitForLines(" #0"));
    EXPECT_EQ(m_dlg->Web().CurrentUrl(), OwnPageUrl("script/792.html"));
}

TEST_F(AIScriptGuiTest, TextDownloadWritesTheWholeFileAndKeepsTheFolder)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ai_script_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "script.txt";
    {
        std::ofstream old(target);
        old << "an older and much longer file that must not survive in part, an older and much longer file";
    }
    std::vector<std::pair<std::string, std::string>> offers;
    bool savingDuringDialog = false;
    std::vector<std::string> questions;
    std::string revealed;
    m_dlg->SetSaveHooks(
        [&](const std::string &start, const std::string &name) {
            offers.emplace_back(start, name);
            savingDuringDialog = m_dlg->IsSaving();
            return target.string();
        },
        [&](const std::string &text) {
            questions.push_back(text);
            return true;
        },
        [&](const std::string &path) { revealed = path; });

    m_dlg->Open(m_source.FieldsOf(7, 0));
    ASSERT_TRUE(WaitForLines(" #0"));
    Eval("document.getElementById('btnTextDownload').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return !questions.empty(); }, kWebWait));

    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].first.ends_with("/"));
    EXPECT_EQ(offers[0].second, "2024-05-08_102030_010-1111-2222_02-1234-5678-0.txt");
    EXPECT_TRUE(savingDuringDialog);
    EXPECT_FALSE(m_dlg->IsSaving());
    EXPECT_EQ(m_source.permissionAskedFor, "0212345678");
    std::ifstream in(target, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is in the program's code page, as every transcript file it writes.
    EXPECT_EQ(text, Utf8ToCp949("발신번호 : 홍길동(010-1111-2222)\r\n수신번호 : 02-1234-5678\r\n통화일시 : 2024-05-08 10:20:30\r\n" +
                                std::string(60, '-') +
                                "\r\n\r\n홍길동(010-1111-2222) : 안녕하세요 <script>window.hacked=1</script> #0\r\n"
                                "\r\n나 : 네, 말씀하세요\r\n둘째 줄 #0\r\n"
                                "\r\n홍길동(010-1111-2222) : 감사합니다 #0\r\n"));
    EXPECT_EQ(text.substr(0, 8), "\xB9\xDF\xBD\xC5\xB9\xF8\xC8\xA3"); // "발신번호" in CP949
    EXPECT_EQ(questions, std::vector<std::string>{"저장을 완료했습니다.\n저장된 폴더를 여시겠습니까?"});
    EXPECT_EQ(revealed, target.string());
    EXPECT_EQ(m_source.lastFolder, folder.string());
    // Nothing but the file itself is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // The next save starts in the kept folder; a line without the
    // permission saves nothing.
    m_source.permission = 1;
    Eval("document.getElementById('btnTextDownload').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return !m_messages.empty(); }, kWebWait));
    EXPECT_EQ(m_messages.back(), "레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.");
    EXPECT_EQ(offers.size(), 1u);
    m_source.permission = 2;
    m_dlg->SaveScript();
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[1].first, folder.string() + "/");
    std::filesystem::remove_all(folder);
}

TEST_F(AIScriptGuiTest, PlayerLearnsALengthTheEngineFindsOnlyAfterTheMetadata)
{
    m_dlg->Open(m_source.FieldsOf(5, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShown(); }, kWebWait));
    // Elements that behave as the engine does. Each records the lengths its
    // durationchange events carried, as the player reads them; the engine
    // raises that event as the metadata comes, often with the length still
    // 0, and not again when the length comes later.
    Eval("window.media = {};"
         "['late', 'between', 'known', 'replaced', 'failed'].forEach(function (name) {"
         "  var m = new EventTarget(); m.readyState = 1; m.duration = 0; m.error = null; m.seen = [];"
         "  m.addEventListener('durationchange', function () { m.seen.push(m.duration); });"
         "  PlayerLength.follow(m); media[name] = m; });"
         "media.known.duration = 4;"
         "Object.keys(media).forEach(function (name) { media[name].dispatchEvent(new Event('durationchange')); });"
         "media.between.duration = 2.5;"
         "Object.keys(media).forEach(function (name) {"
         "  ['loadedmetadata', 'loadeddata', 'canplay'].forEach(function (type) {"
         "    media[name].dispatchEvent(new Event(type)); }); });"
         "media.replaced.dispatchEvent(new Event('emptied'));"
         "media.failed.error = { code: 4 }; media.failed.dispatchEvent(new Event('error'));"
         "media.late.duration = 3.2; media.replaced.duration = 5; media.failed.duration = 6; 'ok'");
    auto seen = [&](const char *name) { return Eval(std::string("JSON.stringify(media.") + name + ".seen)"); };
    ASSERT_TRUE(PumpUntil([&] { return seen("late") == "[0,3.2]"; }, kWebWait)) << seen("late");
    // The others were looked at on the same turns as the late one: what
    // they would wrongly raise has been raised by now.
    struct Case {
        const char *name;
        const char *seen;
    } cases[] = {
        {"between", "[0,2.5]"}, // known by the metadata, after the engine's event
        {"known", "[4,4]"},     // told once more, the same length
        {"replaced", "[0]"},    // its source went before the length came
        {"failed", "[0]"},      // an element in error has no length to show
    };
    for (const Case &c : cases)
        EXPECT_EQ(seen(c.name), c.seen) << c.name;

    // The replaced element's next source is followed in its turn.
    Eval("var r = media.replaced; r.duration = 0; r.dispatchEvent(new Event('durationchange'));"
         "r.dispatchEvent(new Event('loadedmetadata')); r.duration = 7; 'ok'");
    EXPECT_TRUE(PumpUntil([&] { return seen("replaced") == "[0,0,7]"; }, kWebWait)) << seen("replaced");
}

// What the page asks of the recording-download button is checked before
// anything is saved: only the index of the recording the page plays offers
// the save dialog, under the window's own name for it; a line without the
// permission, a recording the service cannot give and a file that cannot be
// made say so and leave the chosen file as it was.
TEST_F(AIScriptGuiTest, RecordSaveTakesOnlyTheShownRecordingAndSaysWhatFailed)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ai_script_record_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::path target = folder / "chosen.mp3";
    std::ofstream(target) << "older";
    std::vector<std::string> offers;
    bool savingDuringDialog = false;
    bool cancel = false;
    m_dlg->SetRecordChooser([&](const std::string &name) {
        offers.push_back(name);
        savingDuringDialog = m_dlg->IsSaving();
        return cancel ? std::string() : target.string();
    });
    m_dlg->Open(m_source.FieldsOf(7, 0));
    ASSERT_TRUE(WaitForLines(" #0"));

    // The page's own calls: recording 1 of the call is not the one it
    // plays, and the rest are no index; recording 0 comes after them.
    // Run once: a script asked again would call again.
    m_dlg->Web().RunPageScript("[1, -1, 'x', 2.5, 10000, '1', null].forEach(function (i) {"
                               " window.external.HTML_OnClickSaveRecord(i); });"
                               "window.external.HTML_OnClickSaveRecord(0)");
    ASSERT_TRUE(PumpUntil([&] { return !offers.empty() && !m_dlg->IsSaving(); }, kWebWait));
    EXPECT_EQ(offers, std::vector<std::string>{"0212345678-01011112222-20240501102030-0.mp3"});
    EXPECT_TRUE(savingDuringDialog);
    const std::string tone(reinterpret_cast<const char *>(kHvsimToneMp3), kHvsimToneMp3Size);
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), tone);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(m_messages.empty());

    std::ofstream(folder / "not_a_folder") << "x";
    struct Case {
        const char *name;
        std::function<void()> arrange;
        bool offered;
        std::string message;
    } cases[] = {
        {"no permission", [&] { m_source.permission = 1; }, false,
         "레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다."},
        {"cancelled", [&] { cancel = true; }, true, ""},
        {"no recording", [&] { m_source.b64.clear(); }, true, "레코딩 파일을 불러올 수 없습니다.\n"},
        {"not Base64", [&] { m_source.b64 = "QUJD*EU="; }, true, "Base64 디코딩에 실패하였습니다."},
        {"file cannot be made", [&] { target = folder / "not_a_folder" / "x.mp3"; }, true, "파일 생성에 실패하였습니다."},
    };
    for (const Case &c : cases) {
        const std::string b64 = m_source.b64;
        const std::filesystem::path chosen = target;
        c.arrange();
        offers.clear();
        m_messages.clear();
        m_source.permissionAskedFor.clear();
        m_dlg->Web().RunPageScript("window.external.HTML_OnClickSaveRecord(0)");
        ASSERT_TRUE(PumpUntil([&] { return !m_source.permissionAskedFor.empty() && !m_dlg->IsSaving(); }, kWebWait))
            << c.name;
        EXPECT_EQ(offers.size(), c.offered ? 1u : 0u) << c.name;
        EXPECT_EQ(m_messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.name;
        EXPECT_EQ(m_source.permissionAskedFor, "0212345678") << c.name;
        // The file saved first stays whole, and nothing is left beside it.
        std::ifstream kept(folder / "chosen.mp3", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), tone)
            << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2)
            << c.name;
        m_source.permission = 2;
        m_source.b64 = b64;
        cancel = false;
        target = chosen;
    }
    EXPECT_EQ(m_closeRequests, 0);
    std::filesystem::remove_all(folder);
}
