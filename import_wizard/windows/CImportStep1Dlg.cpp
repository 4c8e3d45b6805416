/*
 * Lists the rows of the file under field names that the user can correct, then has the chosen rows
 * written to the session. Each showing builds a new list and a new Step1Listing from m_rows. A
 * click on a header opens a menu of fields, and the choice is kept only as that column's title.
 * "다음" therefore reads the titles back from the list and hands them, with the listing and the
 * ticks, to CImportStep1Writer. The step ends with 3 when the writer agrees and with 2 for a
 * restart; otherwise the dialog stays open.
 */
#include "CImportStep1Dlg.h"

#include "CDataListCtrl.h"
#include "CFlatHeaderEvent.h"
#include "CSideBarMenu.h"
#include "SorrelIds.h"
#include "import_fields.h"
#include "import_log.h"
#include "import_step1.h"

#include <wx/utils.h>

using namespace SorrelIds;

CImportStep1Dlg::CImportStep1Dlg(wxWindow *parent, ImportSession &session, const ImportRows &rows)
    : CImportStepDlg(parent, session, "주소록 가져오기 - 가져오기할 주소록 리스트 선택", wxSize(1000, 600)), m_rows(rows)
{
    MakeText(kText1, "1. 불러온 데이터에 주소록 항목(이름, 휴대폰, 사무실 전화, 집 전화 등)이 적합하게 지정되어 있는지 확인 하십시오.",
             wxPoint(10, 10));
    MakeText(kText2, "2. 주소록 항목 지정이 적합하지 않을 경우, 항목명을 클릭하면 항목을 변경할 수 있습니다. (불필요한 항목은 \"선택 "
                     "안함\"을 지정 하십시오)", wxPoint(10, 32));
    MakeText(kText3, "3. 주소록 항목이 적합하게 지정되었다면, 등록할 건을 선택한 후 \"다음\" 버튼을 클릭하십시오.", wxPoint(10, 54));
    MakeButton(kStep1Next, "다음")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnNext(); });
    MakeButton(kStep1SelectAll, "모두 선택")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        ToggleSelectAll(m_list, Button(kStep1SelectAll));
    });
    MakeButton(kStep1Restart, "초기 화면")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndStep(2); });
    Bind(wxEVT_MENU, &CImportStep1Dlg::OnFieldChosen, this, kFieldCommandFirst, kFieldCommandLast);
}

void CImportStep1Dlg::OnShowStep()
{
    WriteLog("CImportStep1Dlg::OnInitDialog()");
    // Every showing starts from the file again: titles, ticks and choices of
    // an earlier showing do not survive it.
    if (m_list)
        m_list->Destroy();
    // List column 0 carries the tick and has no field, so field f stands in list column f + 1. The
    // cell callback below takes the 1 off again.
    std::vector<std::pair<std::string, int>> columns = {{"", 20}};
    for (const ImportField &f : ImportFields())
        columns.emplace_back(f.name, 98);
    m_list = MakeList(this, kList, columns);
    m_list->GetHeader()->Bind(HV_EVT_HEADER_ITEM_CLICK, &CImportStep1Dlg::OnHeaderClick, this);

    // Has to be filled before ShowRows, whose callback reads its cells from m_listing.
    m_listing.emplace(ListRowsForStep1(m_rows));
    m_list->ShowRows(m_listing->size(), [this](size_t row, int column) {
        return column == 0 ? std::string() : m_listing->Cell(row, static_cast<size_t>(column) - 1);
    });
    Button(kStep1SelectAll)->SetLabel(wxString::FromUTF8("모두 선택"));
    ToggleSelectAll(m_list, Button(kStep1SelectAll));
    // Comes after the toggle, which works on the whole list and could otherwise undo this change
    // to the first row.
    if (!m_listing->empty() && !m_listing->FirstItemTicked())
        m_list->SetRowChecked(0, false);
    StartFirstNotice("데이터 불러오기를 완료 했습니다.\n\n주소록 항목이 적합한지 확인하고, 변경이 필요한 경우 항목명을 클릭하면 "
                     "변경할 수 있습니다.\n변경이 완료되면 주소록에 등록할 친구를 선택 후 '다음' 버튼을 눌러 주십시오.");
}

void CImportStep1Dlg::LayoutStep()
{
    // The list is made in OnShowStep, so there is nothing to place before the first showing.
    if (m_list)
        PlaceListAndButtons(m_list, 80, 120, 200, {{kStep1Restart, 160}, {kStep1Next, 70}}, kStep1SelectAll);
}

void CImportStep1Dlg::OnHeaderClick(CFlatHeaderEvent &event)
{
    const int column = event.GetItem();
    if (column == 0) {
        m_ui.Inform("\"구분\" 열은 개인주소록(또는 PC주소록)과 공유주소록을 구분하는 표시로서, 항목명 변경을 할 수 없습니다.");
        return;
    }
    // The menu of the last click is kept until the next one, so at most one exists at a time.
    if (m_menu)
        m_menu->Destroy();
    m_menu = new CSideBarMenu(this);
    m_menu->SetSideBarText("항\n\n목\n\n변\n\n경");
    const std::string title = m_list->GetColumnText(column);
    for (int f = 0; f < kFieldCount; ++f)
        m_menu->AppendItem(kFieldCommandFirst + f, FieldMenuText(ImportFields()[f].name, title));
    m_menu->AppendItem(kFieldCommandLast, FieldMenuText(kNoFieldName, title));
    // Stored before the menu is shown, because OnFieldChosen learns from it which column to
    // rename.
    m_nClickedColumn = column;
    m_menu->ShowAt(wxGetMousePosition());
}

void CImportStep1Dlg::OnFieldChosen(wxCommandEvent &event)
{
    // Neither -1 (no click yet) nor 0 (the tick column) is a column that can be renamed.
    if (m_nClickedColumn <= 0)
        return;
    // The menu gave field f the id kFieldCommandFirst + f, so the third entry comes back as 2. A
    // result of kFieldCount or more means the "no field" entry, which has the last id.
    const int field = event.GetId() - kFieldCommandFirst;
    m_list->SetColumnTitle(m_nClickedColumn, field < kFieldCount ? ImportFields()[field].name : kNoFieldName);
    m_list->GetHeader()->Refresh();
}

std::vector<std::string> CImportStep1Dlg::ColumnTitles() const
{
    std::vector<std::string> titles;
    // Starts at 1 to leave out the tick column, so titles[0] belongs to the listing's column 0.
    for (int c = 1; c < m_list->GetColumnCount(); ++c)
        titles.push_back(m_list->GetColumnText(c));
    return titles;
}

void CImportStep1Dlg::OnBnClicked_btnNext()
{
    std::vector<bool> ticks = Ticks(m_list);
    CImportStep1Writer writer(m_session, m_ui);
    bool next = false;
    {
        const CStepWork work;
        next = writer.Next(ColumnTitles(), *m_listing, ticks);
    }
    // The ticks go back into the list whether or not the step ends, so the list shows them as they
    // stand after the writer's call.
    SetTicks(m_list, ticks);
    if (next)
        EndStep(3);
}
