/*
 * Runs one wizard step as a modal dialog and gives the derived steps their common controls and
 * layout. RunStep fills the step through OnShowStep, places it through LayoutStep and then waits
 * in ShowModal until EndStep stores a result. That result travels in m_nResult, which the close
 * box also uses.
 */
#include "CImportStepDlg.h"

#include "CDataListCtrl.h"
#include "SorrelIds.h"
#include "WindowEventsYield.h"
#include "import_fields.h"

CStepWork::~CStepWork()
{
    // This body runs before m_busy is destroyed, so the held input is dropped while the busy
    // cursor still shows.
    DropHeldInput();
}

CImportStepDlg::CImportStepDlg(wxWindow *parent, ImportSession &session, const std::string &caption,
                               const wxSize &size)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(caption), wxDefaultPosition, size,
               wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_session(session), m_ui(this), m_noticeTimer(this, SorrelIds::kTimerFirstNotice)
{
    SetBackgroundColour(*wxWHITE);
    // Enter and Escape do nothing; only the close box ends the step as cancelled.
    SetAffirmativeId(wxID_NONE);
    SetEscapeId(wxID_NONE);
    // RunStep has set m_nResult to 1, so closing the window reports a cancel unless another result
    // was stored since.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { EndStep(m_nResult); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        LayoutStep();
        event.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
        m_noticeTimer.Stop();
        m_ui.Inform(m_strNotice);
    }, SorrelIds::kTimerFirstNotice);
}

int CImportStepDlg::RunStep()
{
    // Reset on each run, since the same dialog can be shown again and would otherwise keep the
    // result of its last showing.
    m_nResult = 1;
    {
        // The inner block ends the work before ShowModal; otherwise the busy cursor would last for
        // the whole time the step is open.
        const CStepWork work;
        OnShowStep();
    }
    LayoutStep();
    CentreOnParent();
    ShowModal();
    return m_nResult;
}

wxButton *CImportStepDlg::Button(int id) const
{
    return dynamic_cast<wxButton *>(FindWindow(id));
}

void CImportStepDlg::EndStep(int result)
{
    // A notice still waiting must not open its box once the step is over.
    m_noticeTimer.Stop();
    m_nResult = result;
    // EndModal is valid only while the dialog is modal. A result set outside that time still stays
    // in m_nResult.
    if (IsModal())
        EndModal(result);
}

void CImportStepDlg::StartFirstNotice(const std::string &text)
{
    m_strNotice = text;
    // One shot after 100 ms, so the caller returns before the box opens. A second call within that
    // time replaces the text and restarts the wait.
    m_noticeTimer.StartOnce(100);
}

CDataListCtrl *CImportStepDlg::MakeList(wxWindow *parent, int id,
                                        const std::vector<std::pair<std::string, int>> &columns)
{
    // Position and size are placeholders until the step lays out its controls.
    auto *list = new CDataListCtrl(parent, id, wxPoint(10, 80), wxSize(400, 200));
    list->GetHeader()->m_strAlertTitle = kNoFieldName;
    for (size_t c = 0; c < columns.size(); ++c)
        list->InsertColumn(static_cast<int>(c), columns[c].first, columns[c].second);
    return list;
}

wxButton *CImportStepDlg::MakeButton(int id, const std::string &label)
{
    return new wxButton(this, id, wxString::FromUTF8(label), wxDefaultPosition, wxSize(80, 20));
}

wxStaticText *CImportStepDlg::MakeText(int id, const std::string &text, const wxPoint &at)
{
    return new wxStaticText(this, id, wxString::FromUTF8(text), at);
}

std::vector<bool> CImportStepDlg::Ticks(CDataListCtrl *list) const
{
    return list->Checks();
}

void CImportStepDlg::SetTicks(CDataListCtrl *list, const std::vector<bool> &ticks)
{
    list->SetChecks(ticks);
}

void CImportStepDlg::SetSelectAllLabel(wxButton *button, bool anyTicked)
{
    button->SetLabel(wxString::FromUTF8(anyTicked ? "선택 해제" : "모두 선택"));
}

void CImportStepDlg::ToggleSelectAll(CDataListCtrl *list, wxButton *button)
{
    // The label is the only record of which way the toggle goes, so this text must stay identical
    // to the one SetSelectAllLabel writes.
    const bool tick = button->GetLabel() == wxString::FromUTF8("모두 선택");
    list->SetAllChecked(tick);
    SetSelectAllLabel(button, tick);
}

void CImportStepDlg::PlaceListAndButtons(CDataListCtrl *list, int top, int bottomMargin, int minWidth,
                                         const std::vector<std::pair<int, int>> &buttonsFromRight, int leftButton)
{
    const wxSize client = GetClientSize();
    // The list spans from 10 to width + 10. A button with fromRight 70 therefore ends at width -
    // 70 + 80, flush with the list's right edge; 160 puts it one button and a 10 pixel gap further
    // left.
    const int width = std::max(client.x - 20, minWidth);
    const int height = std::max(client.y - bottomMargin, 100);
    list->SetSize(10, top, width, height);
    const int y = top + height + 10;
    // An id with no window in this dialog is skipped.
    if (wxWindow *left = FindWindow(leftButton))
        left->SetSize(10, y, 80, 20);
    for (const auto &[id, fromRight] : buttonsFromRight)
        if (wxWindow *button = FindWindow(id))
            button->SetSize(width - fromRight, y, 80, 20);
}
