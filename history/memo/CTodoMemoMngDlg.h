// The to-do page of the main area: a frame around the to-do list.
#pragma once

#include "CMainAreaPage.h"

class CTodoMemoViewDlg;
class IMemoPageHost;

class CTodoMemoMngDlg : public CMainAreaPage {
public:
    CTodoMemoMngDlg(wxWindow *parent, IMemoPageHost &host);

    // ---- CMainAreaPage ----
    void InitData() override;
    void FocusListFirstRow() override;

    CTodoMemoViewDlg &View() { return *m_pTodoMemoViewDlg; }

private:
    void OnPaint(wxPaintEvent &event);

    CTodoMemoViewDlg *m_pTodoMemoViewDlg = nullptr;
};
