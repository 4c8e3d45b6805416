// Step 1: the rows of the file, the field of each column and the rows to take.
#pragma once

#include "CImportStepDlg.h"

class CFlatHeaderEvent;
class CSideBarMenu;

class CImportStep1Dlg : public CImportStepDlg {
public:
    CImportStep1Dlg(wxWindow *parent, ImportSession &session, const ImportRows &rows);

    void OnBnClicked_btnNext();
    // The column whose header was clicked last; -1 before any click.
    int ClickedColumn() const { return m_nClickedColumn; }
    CSideBarMenu *FieldMenu() const { return m_menu; }

protected:
    void OnShowStep() override;
    void LayoutStep() override;

private:
    void OnHeaderClick(CFlatHeaderEvent &event);
    void OnFieldChosen(wxCommandEvent &event);
    std::vector<std::string> ColumnTitles() const;
    std::vector<std::vector<std::string>> ItemCells() const;

    const ImportRows &m_rows;
    CSideBarMenu *m_menu = nullptr;
    int m_nClickedColumn = -1;
};
