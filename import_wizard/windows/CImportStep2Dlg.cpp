/*
 * Shows the entries of the work in one list, lets the user move ticked ones to another group and
 * tests for duplicates before going on. CImportStep2Logic does the work; the dialog keeps the
 * entries in m_items and draws them from there. Both handlers follow the same path: read the
 * ticks, call the logic with m_items and the ticks, then redraw. Ticks and items match by row
 * index, so the two must keep the same length and order.
 */
#include "CImportStep2Dlg.h"

#include "CDataListCtrl.h"
#include "SorrelIds.h"
#include "StepListColumns.h"
#include "import_log.h"
#include "import_text.h"

using namespace SorrelIds;

CImportStep2Dlg::CImportStep2Dlg(wxWindow *parent, ImportSession &session)
    : CImportStepDlg(parent, session, "주소록 가져오기 - 주소록 그룹 선택", wxSize(1000, 600)), m_logic(session, m_ui)
{
    MakeText(kText1, "1. 그룹 변경을 원하거나 그룹은 그대로 두고 개인/공유 변경을 원할 경우, 변경할 건을 선택한 후 \"그룹 지정\" "
                     "버튼을 눌러 변경할 그룹을 선택 하십시오.", wxPoint(10, 10));
    MakeText(kText2, "    (원하는 그룹이 없을 경우 이 화면을 닫고 그룹을 먼저 생성한 후 다시 진행하십시오)", wxPoint(10, 32));
    MakeText(kText3, "2. 그룹 지정이 완료 되었으면, 가져오기할 주소록 건을 선택한 후 \"다음\" 버튼을 클릭 하십시오.",
             wxPoint(10, 54));
    auto *setGroup = MakeButton(kStep2SetGroup, "그룹 지정");
    // Placed here by hand, since LayoutStep does not place this button.
    setGroup->SetPosition(wxPoint(900, 50));
    setGroup->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSetGroup(); });
    MakeButton(kStep2Next, "다음")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnNext(); });
    MakeButton(kStep2SelectAll, "모두 선택")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        ToggleSelectAll(m_list, Button(kStep2SelectAll));
    });
    MakeButton(kStep2Restart, "초기 화면")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndStep(2); });
    // The columns are fixed, so one list serves each showing and only its rows are loaded again.
    m_list = MakeList(this, kList, EntryListColumns());
}

void CImportStep2Dlg::OnShowStep()
{
    WriteLog("CImportStep2Dlg::OnInitDialog()");
    Listing_AddrData();
    Button(kStep2SelectAll)->SetLabel(wxString::FromUTF8("모두 선택"));
    StartFirstNotice("그룹 지정이나 변경이 필요한 경우 '그룹 지정' 버튼을 클릭하십시오.\n'그룹 지정'화면에서 새로운 그룹을 만든 후 "
                     "지정할 수도 있습니다.");
}

void CImportStep2Dlg::LayoutStep()
{
    PlaceListAndButtons(m_list, 80, 120, 200, {{kStep2Restart, 160}, {kStep2Next, 70}}, kStep2SelectAll);
}

void CImportStep2Dlg::Listing_AddrData()
{
    m_items = m_logic.List();
    ShowItems(std::vector<bool>(m_items.size(), false));
}

void CImportStep2Dlg::ShowItems(const std::vector<bool> &ticks)
{
    m_list->ShowRows(m_items.size(), [this](size_t row, int column) {
        // The callback reads m_items when a cell is drawn, not when ShowRows is called, so a row
        // number may be past the end if the items have changed since.
        if (row >= m_items.size())
            return std::string();
        const ImportEntry &item = m_items[row];
        return EntryRowCell(GetAgTypeName(item.nAgType), item.strAgPath, item, column);
    });
    SetTicks(m_list, ticks);
}

void CImportStep2Dlg::OnBnClicked_btnSetGroup()
{
    std::vector<bool> ticks = Ticks(m_list);
    {
        const CStepWork work;
        m_logic.AssignGroup(m_items, ticks);
    }
    // Redraws from m_items after the logic has run, with the ticks as they stand after the call.
    ShowItems(ticks);
    Button(kStep2SelectAll)->SetLabel(wxString::FromUTF8("모두 선택"));
    m_list->GetRowsWindow()->SetFocus();
}

void CImportStep2Dlg::OnBnClicked_btnNext()
{
    std::vector<bool> ticks = Ticks(m_list);
    bool next = false;
    {
        const CStepWork work;
        next = m_logic.Next(m_items, ticks);
    }
    // Copied on success and failure alike, and before EndStep, because the count is read from this
    // member once RunStep has returned.
    m_nDuplicationAddrCnt = m_logic.DuplicationCount();
    if (next) {
        // The rows went on to the next steps.
        m_list->DeleteAllRows();
        EndStep(3);
        return;
    }
    // The step stays open: the entries are drawn again with the ticks as they stand after the
    // call.
    ShowItems(ticks);
}
