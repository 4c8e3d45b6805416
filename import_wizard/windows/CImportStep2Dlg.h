// Step 2: moves between groups and books, and the duplicate test.
#pragma once

#include "CImportStepDlg.h"
#include "import_step2.h"

// Keeps the listed entries beside the logic that works on them, so both button handlers act on the
// rows on show.
class CImportStep2Dlg : public CImportStepDlg {
public:
    CImportStep2Dlg(wxWindow *parent, ImportSession &session);
    // Set at each "다음"; read after the step ends.
    int m_nDuplicationAddrCnt = 0;

    void OnBnClicked_btnSetGroup();
    void OnBnClicked_btnNext();

protected:
    void OnShowStep() override;
    void LayoutStep() override;

private:
    void Listing_AddrData();
    void ShowItems(const std::vector<bool> &ticks);

    CImportStep2Logic m_logic;
    std::vector<ImportEntry> m_items;
};
