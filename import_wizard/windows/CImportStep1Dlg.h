// Step 1: the rows of the file, the field of each column and the rows to take.
#pragma once

#include "CImportStepDlg.h"
#include "import_step1.h"

#include <optional>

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

    const ImportRows &m_rows;
    std::optional<Step1Listing> m_listing;
    CSideBarMenu *m_menu = nullptr;
    int m_nClickedColumn = -1;
};
