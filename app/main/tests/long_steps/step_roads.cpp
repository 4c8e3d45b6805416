/*
 * Plays the user against the real windows with simulated pointer and key input, and records how
 * the program responds. A click shows the tab, pumps events until the button is visible, then
 * presses it through the display server. CStepAnswers deals with the file window and message boxes
 * that follow, and must exist before the click that opens them. ExportStep joins these into one
 * step, whose start and end share a single answers object.
 */
#include "step_roads.h"

#include "CHalvickDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "FileWindowProbe.h"
#include "ModalWindows.h"
#include "addressbook_page_fixture.h"
#include "main_gui_test_support.h"
#include "message_box_answerer.h"

#include <wx/defs.h>
#include <wx/eventfilter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <wx/uiaction.h>

namespace long_steps {

// Searches depth first, a window before its children, and returns the first match in child order.
// A hidden window ends the search of its whole branch.
CHoverButton *ShownButton(wxWindow *root, const std::function<bool(CHoverButton &)> &which)
{
    if (!root || !root->IsShownOnScreen())
        return nullptr;
    if (auto *button = dynamic_cast<CHoverButton *>(root); button && which(*button))
        return button;
    for (wxWindow *child : root->GetChildren())
        if (CHoverButton *found = ShownButton(child, which))
            return found;
    return nullptr;
}

namespace {

void ClickOnTab(IStepWorld &world, int nTabCode, const std::function<bool(CHoverButton &)> &which,
                const std::string &what)
{
    CHalvickDlg &dlg = world.Main();
    dlg.MainArea()->ShowTab(nTabCode);
    dlg.Raise();
    CHoverButton *button = nullptr;
    // The wait stores its find in button, so no second search is needed. After 20 seconds without
    // a match it stays null and the Require below names the button and tab.
    world.PumpUntil([&] { return (button = ShownButton(&dlg, which)) != nullptr; }, std::chrono::seconds(20));
    Require(button != nullptr, "no button " + what + " on tab " + std::to_string(nTabCode));
    ClickButton(*button);
}

} // namespace

void ClickOnTab(IStepWorld &world, int nTabCode, const std::string &strName)
{
    ClickOnTab(
        world, nTabCode,
        [&strName](CHoverButton &b) { return b.GetName().utf8_string() == strName || b.GetToolTipTextUtf8() == strName; },
        strName);
}

void ClickButton(CHoverButton &button)
{
    // MouseClick presses wherever the pointer is, so the pointer must be over the button first.
    Require(main_window_test::PointerOverPictureButton(button), "the pointer does not reach the button");
    wxUIActionSimulator().MouseClick();
}

void CPathTyper::MarkBegunWhenGone(wxWindow &window)
{
    // Tick comes here each time; without this test every tick would bind another handler to the
    // same window.
    if (&window == m_pWatched)
        return;
    m_pWatched = &window;
    // The handler keeps this, so the typer must live until the window has been hidden. Skip lets
    // the window's own handling of the event go on.
    window.Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
        if (!event.IsShown())
            m_world.MarkBegun();
        event.Skip();
    });
}

void CPathTyper::Tick(wxWindow &window)
{
    // Watched before any key is sent, since a key may close the window.
    MarkBegunWhenGone(window);
    // Keys go to the window under the pointer without a window manager.
    wxUIActionSimulator keys;
    const wxRect r = window.GetScreenRect();
    keys.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    // The count rises in this test even when it fails: call 1 types the path, call 2 sees 2 and
    // sends Enter, and calls 22 and 42 send it again.
    if (m_nTicks++ == 0)
        keys.Text(m_strPath.c_str());
    else if (m_nTicks % 20 == 2)
        keys.Char(WXK_RETURN);
}

// Notes each message box as it is shown, before the answers' timer sees it:
// the moment a step's result showed.
class CStepAnswers::CShownBoxes : public wxEventFilter {
public:
    CShownBoxes() { wxEvtHandler::AddFilter(this); }
    ~CShownBoxes() override { wxEvtHandler::RemoveFilter(this); }
    // A copy would not be registered as a filter, yet its destructor would try to remove it.
    CShownBoxes(const CShownBoxes &) = delete;
    CShownBoxes &operator=(const CShownBoxes &) = delete;

    int FilterEvent(wxEvent &event) override
    {
        // The type is tested before the cast, which is valid for show events only. Event_Skip on
        // every path leaves the event to its normal handling.
        if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent &>(event).IsShown())
            return Event_Skip;
        if (auto *box = dynamic_cast<CMessageBox *>(event.GetEventObject()))
            shown.emplace_back(box->GetMessage().utf8_string(), std::chrono::steady_clock::now());
        return Event_Skip;
    }

    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> shown;
};

CStepAnswers::CStepAnswers(const std::string &strFileWindowShot, int nBoxAnswer)
    : m_files(std::make_unique<FileWindowUser>(TestOutputFolder() + "/" + strFileWindowShot, WXK_RETURN)),
      m_boxes(std::make_unique<MessageBoxAnswerer>(MessageBoxAnswerer::Answer::End, nBoxAnswer)),
      m_shown(std::make_unique<CShownBoxes>())
{
}

std::optional<std::chrono::steady_clock::time_point> CStepAnswers::ShownAt(const std::string &strBegin) const
{
    // rfind from position 0 is a prefix test. Boxes are kept in the order shown, so a repeated
    // text gives its first time.
    for (const auto &[text, at] : m_shown->shown)
        if (text.rfind(strBegin, 0) == 0)
            return at;
    return std::nullopt;
}

// Defined here because the unique_ptr members need their complete types to delete them.
CStepAnswers::~CStepAnswers() = default;

const std::vector<std::string> &CStepAnswers::Boxes() const
{
    return m_boxes->boxes;
}

bool CStepAnswers::Answered(const std::string &strBegin) const
{
    // A box's text can be recorded while the handler that opened it is still running; the step has
    // not ended until that loop is gone.
    if (InsideNestedLoop())
        return false;
    for (const std::string &box : m_boxes->boxes)
        if (box.rfind(strBegin, 0) == 0)
            return true;
    return false;
}

namespace {

// The documents folder, where the file window opens, holds a workbook: the
// window lists the workbooks only, and shows its rows once it has read the
// folder.
void UseStepFolderForDocuments(IStepWorld &world)
{
    // The stream is a temporary, so the file is closed by the end of this line. FileWritten looks
    // in this same folder: a name part found in this name, such as 내보내기, would count as written
    // before any export.
    std::ofstream(world.Folder() / "지난 내보내기.xlsx") << "내보낸 파일";
    // Replaces any earlier value, for the whole process and beyond this step.
    setenv("XDG_DOCUMENTS_DIR", world.Folder().c_str(), 1);
}

bool FileWritten(IStepWorld &world, const std::string &strNamePart)
{
    for (const auto &entry : std::filesystem::directory_iterator(world.Folder()))
        if (entry.path().filename().string().find(strNamePart) != std::string::npos &&
            entry.path().extension() == ".xlsx")
            return true;
    return false;
}

} // namespace

LongStep ExportStep(const std::string &name, std::size_t nBytes, int nTabCode, std::function<void(IStepWorld &)> seed,
                    const std::string &strDone, const std::string &strFile)
{
    // start and ended hold copies of the outer pointer, so the answers made in one are seen by the
    // other.
    auto answers = std::make_shared<std::unique_ptr<CStepAnswers>>();
    LongStep step;
    step.name = name;
    step.nBytesCarried = nBytes;
    step.bShowsWork = true;
    step.prepare = [seed = std::move(seed)](IStepWorld &world) {
        UseStepFolderForDocuments(world);
        seed(world);
    };
    step.start = [=](IStepWorld &world) {
        *answers = std::make_unique<CStepAnswers>("long_step_" + name + "_file_window.png", wxID_NO);
        ClickOnTab(world, nTabCode, "내보내기");
    };
    step.ended = [=](IStepWorld &world) {
        // False until start has run. The folder is read only once the closing question has been
        // answered, so a file that merely exists does not end the step.
        return *answers && (*answers)->Answered(strDone) && FileWritten(world, strFile);
    };
    return step;
}

} // namespace long_steps
