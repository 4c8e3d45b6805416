/*
 * Paints a white page with a violet line down its right edge and leaves the rest to one child list
 * window, which it sizes, loads from page 1 and focuses.
 */
#include "CTodoMemoMngDlg.h"

#include "CQListDlg.h"
#include "CTodoMemoViewDlg.h"

#include <wx/dcbuffer.h>

CTodoMemoMngDlg::CTodoMemoMngDlg(wxWindow *parent, IMemoPageHost &host) : CMainAreaPage(parent, "할일메모")
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pTodoMemoViewDlg = new CTodoMemoViewDlg(this, host);
    Bind(wxEVT_PAINT, &CTodoMemoMngDlg::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        const wxSize size = GetClientSize();
        // The top 11 pixels stay the page's own: a client height of 300 gives the child 289. At 11
        // or less the child keeps its last size instead of getting a zero or negative height.
        if (size.x >= 1 && size.y > 11)
            m_pTodoMemoViewDlg->SetSize(0, 11, size.x, size.y - 11);
        event.Skip();
    });
}

void CTodoMemoMngDlg::InitData()
{
    m_pTodoMemoViewDlg->InitData(1, true);
}

void CTodoMemoMngDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(wxPen(wxColour(103, 98, 241)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
}

void CTodoMemoMngDlg::FocusListFirstRow()
{
    CQListPageDlg &rows = View().List().Page();
    if (rows.Count() > 0)
        rows.FocusFirstRow();
}
