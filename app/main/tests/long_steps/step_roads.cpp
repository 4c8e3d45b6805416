#include "step_roads.h"

#include "CHalvickDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "FileWindowProbe.h"
#include "ModalWindows.h"
#include "addressbook_page_fixture.h"
#include "main_gui_test_support.h"
#include "message_box_answerer.h"

#include <wx/eventfilter.h>
#include <wx/uiaction.h>

namespace long_steps {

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
    Require(main_window_test::PointerOverPictureButton(button), "the pointer does not reach the button");
    wxUIActionSimulator().MouseClick();
}

// Notes each message box as it is shown, before the answers' timer sees it:
// the moment a step's result showed.
class CStepAnswers::CShownBoxes : public wxEventFilter {
public:
    CShownBoxes() { wxEvtHandler::AddFilter(this); }
    ~CShownBoxes() override { wxEvtHandler::RemoveFilter(this); }
    CShownBoxes(const CShownBoxes &) = delete;
    CShownBoxes &operator=(const CShownBoxes &) = delete;

    int FilterEvent(wxEvent &event) override
    {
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
    for (const auto &[text, at] : m_shown->shown)
        if (text.rfind(strBegin, 0) == 0)
            return at;
    return std::nullopt;
}

CStepAnswers::~CStepAnswers() = default;

const std::vector<std::string> &CStepAnswers::Boxes() const
{
    return m_boxes->boxes;
}

bool CStepAnswers::Answered(const std::string &strBegin) const
{
    if (InsideNestedLoop())
        return false;
    for (const std::string &box : m_boxes->boxes)
        if (box.rfind(strBegin, 0) == 0)
            return true;
    return false;
}

} // namespace long_steps
