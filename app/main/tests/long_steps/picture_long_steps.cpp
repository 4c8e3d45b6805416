// The pictures' long steps: 그림첨부 in the compose panel and in the
// conversation window, the picture picked in the toolkit's file window as
// the user picks it, at the largest size a user may attach (a PNG of 32767 x
// 32767) and as the pictures made to be costly at that size.
#include "long_step.h"

#include "CDeviceAreaDlg.h"
#include "CHalvickDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsChatDlg.h"
#include "CSmsDeviceDlg.h"
#include "FileWindowProbe.h"
#include "ModalWindows.h"
#include "costly_test_pictures.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "step_roads.h"

#include <wx/filedlg.h>
#include <wx/timer.h>

#include <cstdlib>
#include <memory>

namespace long_steps {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The conversation's page draws without the web engine's compositing on
// the test display.
const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

// The largest side a user may attach.
constexpr int kSide = 32767;

// A picture is prepared a row at a time, in little memory whatever its
// size; the first picture the program prepares and shows brings in the code
// and drawing surfaces of its decoders and of the window's preview: some
// 38 MB in all, outside the heap.
constexpr std::size_t kFirstPictureBytes = std::size_t{16} << 20;

struct Picture {
    const char *name;
    const char *file;
    bool (*write)(const fs::path &);
    // The file's size, about: the data the step reads.
    std::size_t nBytes;
    // Attached in the compose panel, in the conversation window: the two
    // share the preparation, so each costly picture is tried in one.
    bool bCompose;
    bool bChat;
};

const Picture kPictures[] = {
    {"LargestPng", "largest.png",
     [](const fs::path &p) { return large_pictures::WriteQuadrantPngQuickly(p, kSide, kSide); },
     std::size_t{4} << 20, true, true},
    {"CostlyJpeg", "costly.jpg",
     [](const fs::path &p) { return large_pictures::WriteJpegOfEmptyScans(p, kSide, kSide); },
     std::size_t{3} << 20, true, false},
    {"CostlyFaxTiff", "costly.tif",
     [](const fs::path &p) { return large_pictures::WriteFaxTiffOfRepeatedRows(p, kSide, kSide); },
     std::size_t{4} << 10, true, false},
    {"CostlyGif", "costly.gif",
     [](const fs::path &p) { return large_pictures::WriteGifOfGrowingStrings(p, kSide, kSide); },
     std::size_t{1} << 20, false, true},
    {"CostlyBmp", "costly.bmp",
     [](const fs::path &p) { return large_pictures::WriteRunLengthBmpEndingAtOnce(p, kSide, kSide); },
     std::size_t{1} << 20, false, true},
};

// Plays the user in the file window that the click opens: once it lists its
// folder (or has had a second for it), types the picture's path (which
// opens its location box) and presses Enter, again while a busy display
// loses it. The window going is where the step's work begins.
class PicturePicker : public wxTimer {
public:
    PicturePicker(IStepWorld &world, const fs::path &path) : m_typer(world, path.string()) { Start(100); }
    ~PicturePicker() override { Stop(); }

    void Notify() override
    {
        auto *files = dynamic_cast<wxFileDialog *>(InnermostModalWindow());
        // A folder of no files lists no rows at all.
        if (files == nullptr || (FileWindowRows(*files) == 0 && ++m_nWaits < 10))
            return;
        // The window goes once it has taken a picture; a first Enter may
        // only have taken the location box's completion.
        m_typer.Tick(*files);
    }

private:
    CPathTyper m_typer;
    int m_nWaits = 0;
};

// What a row keeps between its start and its end: the user in the file
// window, and in the box of a picture refused.
struct Picking {
    std::unique_ptr<PicturePicker> picker;
    std::unique_ptr<MessageBoxAnswerer> boxes;
};

fs::path PicturePath(IStepWorld &world, const Picture &picture)
{
    return world.Folder() / picture.file;
}

void WritePicture(IStepWorld &world, const Picture &picture)
{
    Require(picture.write(PicturePath(world, picture)), std::string("the picture was not written: ") + picture.file);
}

void StartPicking(IStepWorld &world, const Picture &picture, wxWindow &attach, const std::shared_ptr<Picking> &state)
{
    state->picker = std::make_unique<PicturePicker>(world, PicturePath(world, picture));
    state->boxes = std::make_unique<MessageBoxAnswerer>(MessageBoxAnswerer::Answer::Click);
    main_window_test::ClickOn(attach);
}

// The step has ended once the picture is attached, or once the box that
// refused it was answered.
bool Picked(const Picking &state, int nAttached)
{
    return nAttached == 1 || (state.boxes && !state.boxes->boxes.empty() && InnermostModalWindow() == nullptr);
}

CSmsDeviceDlg &ComposePanel(IStepWorld &world)
{
    CSmsDeviceDlg *panel = SmsDeviceOf(world.Main());
    Require(panel != nullptr, "no compose panel");
    return *panel;
}

LongStep ComposeStep(const Picture &picture)
{
    LongStep step;
    step.name = std::string("ComposeAttach") + picture.name;
    step.nBytesCarried = picture.nBytes;
    step.nMemoryAllowance = kFirstPictureBytes;
    auto state = std::make_shared<Picking>();
    step.prepare = [picture](IStepWorld &world) {
        WritePicture(world, picture);
        world.Main().DeviceArea()->OnBnClicked_btnSms();
        CSmsDeviceDlg &panel = ComposePanel(world);
        Require(world.PumpUntil(
                    [&] { return panel.IsShownOnScreen() && !panel.GetReplyPhoneText().empty(); }, 60s),
                "the compose panel did not show with the user's lines");
    };
    step.start = [picture, state](IStepWorld &world) {
        wxWindow *attach = ComposePanel(world).FindWindow(IDC_BTN_ATTACH_FILE);
        Require(attach != nullptr, "no 그림첨부 button");
        StartPicking(world, picture, *attach, state);
    };
    step.ended = [state](IStepWorld &world) { return Picked(*state, ComposePanel(world).AttachmentCount()); };
    return step;
}

constexpr char kPeer[] = "01055443322";
constexpr char kLine[] = "07045671001";

CSmsChatDlg &Conversation(IStepWorld &world)
{
    CSmsChatDlg *chat = world.Main().SmsChatWindow();
    Require(chat != nullptr, "no conversation window");
    return *chat;
}

LongStep ChatStep(const Picture &picture)
{
    LongStep step;
    step.name = std::string("ChatAttach") + picture.name;
    step.nBytesCarried = picture.nBytes;
    step.nMemoryAllowance = kFirstPictureBytes;
    auto state = std::make_shared<Picking>();
    step.prepare = [picture](IStepWorld &world) {
        Require(kCompositingOff, "the web engine's compositing is on");
        WritePicture(world, picture);
        // A message received opens its conversation.
        Json::Value message(Json::objectValue);
        message["from"] = kPeer;
        message["to"] = kLine;
        message["text"] = "사진 보내 주세요";
        const long long llNo = std::stoll(world.Admin("message", message)["id"].asString());
        CSmsLogTbData stored;
        Require(world.PumpUntil(
                    [&] { return world.Main().GetDB().SmsLog_Get(llNo, stored) == 0 && stored.m_llSmsLogNo == llNo; },
                    60s),
                "the message was not stored");
        world.Main().OpenSmsChatOfMessage(llNo);
        Require(world.PumpUntil([&] { return Conversation(world).IsShownOnScreen(); }, 60s),
                "the conversation window did not show");
    };
    step.start = [picture, state](IStepWorld &world) {
        CSmsChatDlg &chat = Conversation(world);
        chat.Raise();
        wxWindow *attach = chat.FindWindow(CSmsChatDlg::IDC_ATTACH);
        Require(attach != nullptr, "no 그림첨부 button");
        StartPicking(world, picture, *attach, state);
    };
    step.ended = [state](IStepWorld &world) { return Picked(*state, Conversation(world).Strip().Count()); };
    return step;
}

} // namespace

std::vector<LongStep> PictureSteps()
{
    std::vector<LongStep> steps;
    for (const Picture &picture : kPictures) {
        if (picture.bCompose)
            steps.push_back(ComposeStep(picture));
        if (picture.bChat)
            steps.push_back(ChatStep(picture));
    }
    return steps;
}

} // namespace long_steps
