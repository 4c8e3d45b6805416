// The preview and emoticon windows with their pages on a display of their
// own: the preview shows a message's text as text with its line breaks and
// its pictures; the emoticon page, the simulator's own, hands its pick to the
// editor as plain message text and gets no method of the program.
// Screenshots are left in this build folder.
#include "CEmoticonDlg.h"
#include "RefusedPort.h"
#include "CHoverButton.h"
#include "CSmsPreviewDlg.h"
#include "CWebWindow.h"
#include "ScreenCapture.h"
#include "SimTestServer.h"
#include "TempFolder.h"
#include "emoticon_text.h"
#include "gui_test_support.h"
#include "skin_names.h"
#include "skin_picture_probe.h"
#include "message_edit_target.h"
#include "web_text.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::chrono::seconds kWebWait{60};
const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

// A message editor as the compose panel has one; it also keeps every
// whole-text replacement it was given.
class EditTarget final : public IMessageEditTarget {
public:
    explicit EditTarget(wxTextCtrl &edit) : m_edit(edit) {}
    void InsertAtCaret(const std::string &text) override { m_edit.WriteText(wxString::FromUTF8(text)); }
    void ReplaceText(const std::string &text) override
    {
        replaced.push_back(text);
        m_edit.SetValue(wxString::FromUTF8(text));
    }
    std::vector<std::string> replaced;

private:
    wxTextCtrl &m_edit;
};

std::string Eval(CWebWindow &web, const std::string &script)
{
    std::string out;
    EXPECT_TRUE(web.RunPageScript(script, &out)) << script;
    return out;
}

// An owner frame with a message editor; every window of a test is gone
// before the next test starts.
class WebToolWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        m_frame = new wxFrame(nullptr, wxID_ANY, "compose", wxPoint(0, 0), wxSize(320, 200));
        m_frameAlive = m_frame;
        m_edit = new wxTextCtrl(m_frame, wxID_ANY, "", wxPoint(0, 0), wxSize(300, 120), wxTE_MULTILINE);
        m_target = std::make_unique<EditTarget>(*m_edit);
        ShowAndSettle(m_frame);
    }
    void TearDown() override
    {
        // The tool windows are the frame's children and go with it.
        m_frame->Destroy();
        EXPECT_TRUE(PumpUntil([&] { return !m_frameAlive; }, kWebWait));
    }

    wxFrame *m_frame = nullptr;
    wxWeakRef<wxFrame> m_frameAlive;
    wxTextCtrl *m_edit = nullptr;
    std::unique_ptr<EditTarget> m_target;
};

class PreviewWindowTest : public WebToolWindowTest {
protected:
    void SetUp() override
    {
        WebToolWindowTest::SetUp();
        m_preview = new CSmsPreviewDlg(m_frame);
    }
    // Waits until the page took this preview's content.
    void AwaitShown()
    {
        ASSERT_TRUE(PumpUntil([&] { return !m_preview->ShownContent().empty(); }, kWebWait));
    }
    std::string Eval(const std::string &script) { return ::Eval(*m_preview->Web(), script); }
    std::string Picture(int shade)
    {
        const std::string path = (m_files.Path() / ("그림 #" + std::to_string(shade) + " 50%.png")).string();
        wxImage image(40, 30);
        image.SetRGB(wxRect(0, 0, 40, 30), 30 + shade * 60, 120, 200 - shade * 60);
        EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
        return path;
    }

    CSmsPreviewDlg *m_preview = nullptr;
    TempFolder m_files{"halvick-preview"};
};

TEST_F(PreviewWindowTest, TextShowsLiterallyWithItsLineBreaksAndWithoutPrefix)
{
    const std::string hostile = "첫 줄\r\n<img src=x onerror=\"document.title='pwned'\">\r\n<b>셋째</b> 줄";
    m_preview->ShowSmsPreview(hostile);
    AwaitShown();
    EXPECT_EQ(Eval("document.getElementById('msg').value"),
              "첫 줄\n<img src=x onerror=\"document.title='pwned'\">\n<b>셋째</b> 줄");
    EXPECT_EQ(Eval("String(document.querySelectorAll('img, b').length)"), "0");
    EXPECT_EQ(Eval("document.title"), "문자 미리보기");
    EXPECT_EQ(Eval("getComputedStyle(document.getElementById('mmsfiles')).display"), "none");
    EXPECT_EQ(Eval("getComputedStyle(document.querySelector('div.info')).display"), "none");
    EXPECT_EQ(m_preview->GetClientSize(), wxSize(400, 420));
    // The close button keeps its corner; the rest of the window is no button.
    std::vector<wxRect> buttons;
    for (wxWindow *child : m_preview->GetChildren())
        if (dynamic_cast<wxButton *>(child) || dynamic_cast<CHoverButton *>(child))
            buttons.push_back(child->GetRect());
    EXPECT_EQ(buttons, std::vector<wxRect>{wxRect(374, 10, 16, 16)});
}

// With pictures the text gets its own "[Web발신]" line, each picture comes
// from its file (names with a space, "#" and "%" included), and a long text
// grows the text area while the window keeps its size.
TEST_F(PreviewWindowTest, PicturesGoAboveTheWebSenderText)
{
    const std::vector<std::string> pictures = {Picture(0), Picture(1), Picture(2)};
    std::string text = "사진 보내드립니다.\r\n<img src=x onerror=\"document.title='pwned'\">";
    for (int i = 0; i < 40; ++i)
        text += "\r\n줄 " + std::to_string(i);
    m_preview->ShowMmsPreview(text, pictures, 1);
    AwaitShown();
    const std::string shown = Eval("document.getElementById('msg').value");
    EXPECT_EQ(shown.rfind("[Web발신]\n사진 보내드립니다.\n<img src=x", 0), 0u) << shown;
    EXPECT_EQ(Eval("document.title"), "문자 미리보기");
    EXPECT_EQ(Eval("String(document.querySelectorAll('#msg img, td > img').length)"), "0");
    ASSERT_EQ(Eval("String(document.querySelectorAll('#mmsfiles img').length)"), "3");
    // Each picture loads from its file, served under our scheme, whatever
    // its name holds.
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string img = "document.querySelectorAll('#mmsfiles img')[" + std::to_string(i) + "]";
        EXPECT_EQ(Eval("decodeURIComponent(" + img + ".src)"), "hvres://app/local/" + pictures[i]);
        EXPECT_TRUE(PumpUntil([&] { return Eval("String(" + img + ".complete)") == "true"; }, kWebWait));
        EXPECT_EQ(Eval("String(" + img + ".naturalWidth)"), "40") << pictures[i];
    }
    // A picture file never handed to a page is not served.
    const std::string other = Picture(3);
    Eval("window.probe = new Image(); probe.src = 'hvres://app/local/' + encodeURIComponent(" +
         JsStringLiteral(other) + "); 'ok'");
    EXPECT_TRUE(PumpUntil([&] { return Eval("String(probe.complete)") == "true"; }, kWebWait));
    EXPECT_EQ(Eval("String(probe.naturalWidth)"), "0");
    // "PC에 저장" offers the picture's name and writes it as JPEG.
    const std::string saved = (m_files.Path() / "저장.jpg").string();
    std::vector<std::string> offered;
    m_preview->SetPictureFileChooser([&](const std::string &name) {
        offered.push_back(name);
        return saved;
    });
    Eval("document.querySelectorAll('#mmsfiles button')[2].click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(saved); }, kWebWait));
    EXPECT_EQ(offered, std::vector<std::string>{"그림 #2 50%.png"});
    wxImage copy;
    ASSERT_TRUE(copy.LoadFile(wxString::FromUTF8(saved), wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(copy.GetSize(), wxSize(40, 30));
    EXPECT_EQ(Eval("String(document.querySelectorAll('#mmsfiles button').length)"), "3");
    EXPECT_EQ(Eval("document.querySelector('#mmsfiles button').textContent"), "PC에 저장");
    const int areaHeight = std::atoi(Eval("String(document.getElementById('msg').offsetHeight)").c_str());
    EXPECT_GT(areaHeight, 374);
    EXPECT_EQ(m_preview->GetClientSize(), wxSize(400, 420));

    // The next preview replaces the page: no picture stays.
    m_preview->ShowSmsPreview("사진 없이");
    AwaitShown();
    EXPECT_EQ(Eval("document.getElementById('msg').value"), "사진 없이");
    EXPECT_EQ(Eval("String(document.querySelectorAll('#mmsfiles img').length)"), "0");

    m_preview->ShowMmsPreview("오늘 찍은 사진입니다.\r\n확인 부탁드려요.", {pictures[0], pictures[1]}, 1);
    AwaitShown();
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(SaveWindowScreenshot(m_preview->GetScreenRect(), TestOutputFolder() + "/msgtools_preview.png"));

    // The close is the purple windows' cross picture at the title's right
    // end, shown on the screen, and the user's click on it hides the window.
    CHoverButton &close = m_preview->CloseButton();
    EXPECT_EQ(close.GetBitmapName(), kTitleCloseSkin);
    EXPECT_EQ(close.GetRect(), wxRect(374, 10, 16, 16));
    const wxPoint at = close.GetScreenPosition();
    EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, kTitleCloseSkin) > 0.95; }))
        << SkinPictureShare(at, kTitleCloseSkin);
    ASSERT_TRUE(MovePointerUntil(at + wxPoint(8, 8), [&] { return close.GetScreenRect().Contains(wxGetMousePosition()); }));
    wxUIActionSimulator().MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !m_preview->IsShown(); }));
}

class EmoticonWindowTest : public WebToolWindowTest {
protected:
    void SetUp() override
    {
        WebToolWindowTest::SetUp();
        m_authority = "127.0.0.1:" + std::to_string(m_sim.Port());
        m_emoticon = new CEmoticonDlg(m_frame, m_authority);
    }
    // Opens the page for that editor and waits until its emoticons are there.
    void Open(IMessageEditTarget *target)
    {
        m_emoticon->ShowEmoticon(target, EmoticonPageUrl(m_authority));
        ASSERT_TRUE(PumpUntil([&] {
            return m_emoticon->Web().IsPageLoaded() && Eval("String(document.querySelectorAll('textarea').length)") == "9";
        }, kWebWait));
    }
    std::string Eval(const std::string &script) { return ::Eval(m_emoticon->Web(), script); }
    // A click on the n-th emoticon, after the page's text there became value.
    void Pick(int n, const std::string &valueScript = "")
    {
        Eval("(function(){var t=document.querySelectorAll('textarea')[" + std::to_string(n) + "];" +
             (valueScript.empty() ? "" : "t.value=" + valueScript + ";") + "t.click();return 'ok';})()");
    }

    hvsim_test::TempFolder m_simDir;
    hvsim_test::SimTestServer m_sim{m_simDir.Path()};
    std::string m_authority;
    CEmoticonDlg *m_emoticon = nullptr;
};

// A pick replaces the editor's whole text with the emoticon as message
// text: line breaks as CR LF, control characters dropped, at most 2000
// bytes; the window then hides, and the next opening loads the page again.
TEST_F(EmoticonWindowTest, APickReplacesTheWholeTextAsCleanMessageText)
{
    struct Case {
        const char *name;
        int emoticon;
        std::string valueScript; // empty: the simulator's own emoticon
        std::string expected;
    };
    const std::string longText = "'" + std::string(2100, 'a') + "'";
    const std::vector<Case> cases = {
        {"the page's own, two lines", 5, "", "생일 축하합니다!\r\n♪ (^▽^) ♪"},
        {"control characters", 0, "'a\\u0007b\\u001bc\\u007fd\\n(^_^)'", "abcd\r\n(^_^)"},
        {"markup stays text", 1, "'<b>굵게</b>'", "<b>굵게</b>"},
        {"beyond the longest message", 2, longText, std::string(2000, 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_edit->ChangeValue(wxString::FromUTF8("쓰던 문자 가운데"));
        m_edit->SetSelection(2, 4);
        Open(m_target.get());
        EXPECT_TRUE(m_emoticon->IsShown());
        m_target->replaced.clear();
        Pick(c.emoticon, c.valueScript);
        ASSERT_TRUE(PumpUntil([&] { return !m_target->replaced.empty(); }, kWebWait));
        EXPECT_EQ(m_target->replaced, std::vector<std::string>{c.expected});
        EXPECT_TRUE(PumpUntil([&] { return !m_emoticon->IsShown(); }, kWebWait));
    }
    // A click away from the text areas picks nothing.
    Open(m_target.get());
    m_target->replaced.clear();
    Eval("document.getElementById('ButtonOK').click();document.body.click();'ok'");
    Pick(2);
    ASSERT_TRUE(PumpUntil([&] { return !m_target->replaced.empty(); }, kWebWait));
    EXPECT_EQ(m_target->replaced, std::vector<std::string>{"(T_T)"});
}

// The version server gone: its page cannot load, which would leave a blank
// window without anything to pick or a way to close it. The window, opened
// as the compose panel opens it, closes.
TEST_F(EmoticonWindowTest, APageThatCannotLoadClosesTheWindow)
{
    const CRefusedPort gone;
    ASSERT_NE(gone.Port(), 0);
    const std::string goneAuthority = "127.0.0.1:" + std::to_string(gone.Port());
    const wxWeakRef<CEmoticonDlg> window(new CEmoticonDlg(m_frame, goneAuthority));
    window->Show();
    window->ShowEmoticon(m_target.get(), EmoticonPageUrl(goneAuthority));
    ASSERT_TRUE(PumpUntil([&] { return window->Web().IsLoadFailed(); }, kWebWait));
    EXPECT_TRUE(PumpUntil([&] { return !window->IsShown(); })) << "a blank window stays";
    window->Destroy();
}

// Without an editor a pick only ends the window.
TEST_F(EmoticonWindowTest, WithoutAnEditorAPickOnlyHidesTheWindow)
{
    m_edit->ChangeValue(wxString::FromUTF8("그대로"));
    Open(nullptr);
    Pick(0);
    EXPECT_TRUE(PumpUntil([&] { return !m_emoticon->IsShown(); }, kWebWait));
    EXPECT_EQ(m_edit->GetValue().utf8_string(), "그대로");
}

// The page reaches no method of the program: window.external has none, and
// whatever the page posts under other names does nothing; only the pick
// that follows arrives.
TEST_F(EmoticonWindowTest, ThePageHasNoMethodOfTheProgram)
{
    Open(m_target.get());
    EXPECT_EQ(Eval("String(Object.keys(window.external).length)"), "0");
    EXPECT_EQ(Eval("typeof window.external.SetSmsMsg"), "undefined");
    const std::string tries =
        "(function(){var n=0;"
        "['SetSmsMsg','WI_SetContent','SmsSend','ReplaceText','Close'].forEach(function(m){"
        "try{window.external[m]('가로챔');}catch(e){++n;}"
        "try{window.hvPost(m,{text:'가로챔'});}catch(e){}"
        "try{window.webkit.messageHandlers.hv.postMessage(JSON.stringify({id:m,values:{text:'가로챔'}}));}catch(e){}"
        "});return String(n);})()";
    EXPECT_EQ(Eval(tries), "5");
    EXPECT_TRUE(m_emoticon->IsShown());
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(SaveWindowScreenshot(m_emoticon->GetScreenRect(), TestOutputFolder() + "/msgtools_emoticon.png"));
    Pick(0);
    ASSERT_TRUE(PumpUntil([&] { return !m_target->replaced.empty(); }, kWebWait));
    EXPECT_EQ(m_target->replaced, std::vector<std::string>{"(^_^)"});
    EXPECT_EQ(m_edit->GetValue().utf8_string(), "(^_^)");
}

} // namespace
