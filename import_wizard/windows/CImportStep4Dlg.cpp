/*
 * Shows the last step of the import as three read-only lists, with a count label for each and one
 * notice. The constructor builds the controls once; each showing then has PrepareStep4 compute
 * m_summary, from which the lists, labels and finish result are all taken. The row callbacks read
 * m_summary in place, so the lists must be emptied before it is replaced.
 */
#include "CImportStep4Dlg.h"

#include "CDataListCtrl.h"
#include "SorrelIds.h"
#include "StepListColumns.h"
#include "import_log.h"
#include "import_text.h"

using namespace SorrelIds;

CImportStep4Dlg::CImportStep4Dlg(wxWindow *parent, ImportSession &session)
    : CImportStepDlg(parent, session, "주소록 가져오기 - 최종 결과 확인", wxSize(960, 700))
{
    MakeText(kStep4GroupCount, "새로 추가할 그룹 : 0 개", wxPoint(10, 8));
    m_groups = MakeList(this, kStep4Groups, {{"구분", 98}, {"그룹", 200}});
    m_groups->SetSize(10, 24, 330, 120);
    // This text is provisional: OnShowStep replaces it, like the zero counts, with what the
    // summary says.
    MakeText(kStep4Notice, "주소록 가져오기 절차를 완료 하였습니다.", wxPoint(360, 24));
    MakeText(kStep4AddCount, "새로 추가할 주소록 : 0 개", wxPoint(10, 144));
    m_adds = MakeList(this, kStep4Adds, EntryListColumns());
    MakeText(kStep4OverwriteCount, "덮어쓰기할 주소록 : 0 개", wxPoint(10, 300));
    m_overwrites = MakeList(this, kStep4Overwrites, EntryListColumns());
    for (CDataListCtrl *list : {m_groups, m_adds, m_overwrites})
        list->GetList()->EnableCheckBoxes(false);
    MakeButton(kStep4Finish, "완료")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnFinish(); });
    // 2 is the result for starting the wizard again.
    MakeButton(kStep4Restart, "초기 화면")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndStep(2); });
}

void CImportStep4Dlg::OnShowStep()
{
    WriteLog("CImportStep4Dlg::OnInitDialog()");
    // The lists show the summary: they let go of the one before it goes.
    for (CDataListCtrl *list : {m_groups, m_adds, m_overwrites})
        list->DeleteAllRows();
    m_summary = PrepareStep4(m_session, m_ui);
    // The callback captures this and looks into m_summary whenever a cell is asked for. The range
    // check answers a row beyond the current summary with an empty text.
    m_groups->ShowRows(m_summary.groups.size(), [this](size_t row, int column) {
        if (row >= m_summary.groups.size())
            return std::string();
        const auto &[book, path] = m_summary.groups[row];
        return column == 0 ? GetAgTypeName(book) : column == 1 ? path : std::string();
    });
    // The captured pointers lead to vectors inside m_summary, a member, so they stay valid when
    // its contents are assigned anew.
    for (auto [list, entries] : {std::pair{m_adds, &m_summary.adds}, std::pair{m_overwrites, &m_summary.overwrites}})
        list->ShowRows(entries->size(), [entries](size_t row, int column) {
            if (row >= entries->size())
                return std::string();
            const ImportEntry &entry = (*entries)[row];
            return EntryRowCell(GetAgTypeName(entry.nAgType), entry.strAgPath, entry, column);
        });
    FindWindow(kStep4GroupCount)->SetLabel(wxString::FromUTF8(m_summary.GroupCountText()));
    FindWindow(kStep4AddCount)->SetLabel(wxString::FromUTF8(m_summary.AddCountText()));
    FindWindow(kStep4OverwriteCount)->SetLabel(wxString::FromUTF8(m_summary.OverwriteCountText()));
    FindWindow(kStep4Notice)->SetLabel(wxString::FromUTF8(m_summary.NoticeText()));
}

void CImportStep4Dlg::LayoutStep()
{
    const wxSize client = GetClientSize();
    // The two entry lists share the height left after 228 pixels of fixed parts. A client area of
    // 960 by 700 gives w = 940 and h = 236: the second list starts at 424 and the buttons at 672.
    // The minimums of 908 and 100 keep the lists usable in a small window, where the lower parts
    // run past its edge.
    const int w = std::max(client.x - 20, 908);
    const int h = std::max((client.y - 228) / 2, 100);
    m_adds->SetSize(10, 160, w, h);
    // The designed 12 pixels would clip the text in this font.
    wxWindow *overwriteCount = FindWindow(kStep4OverwriteCount);
    overwriteCount->SetSize(10, h + 172 - 2, w, std::max(12, overwriteCount->GetBestSize().y));
    m_overwrites->SetSize(10, h + 188, w, h);
    // The right edge, w - 70 + 80, equals that of the lists, w + 10; the restart button ends 10
    // pixels to its left.
    FindWindow(kStep4Finish)->SetSize(w - 70, 2 * h + 200, 80, 20);
    FindWindow(kStep4Restart)->SetSize(w - 160, 2 * h + 200, 80, 20);
}

void CImportStep4Dlg::OnBnClicked_btnFinish()
{
    // Without a readable work database there is nothing to apply: the
    // wizard then ends as cancelled, never with "완료".
    EndStep(Step4FinishResult(m_summary));
}
