// Step 3: each matched row beside the entry it matched, and the choice to
// add it, overwrite the entry or leave it out.
#pragma once

#include "CImportStepDlg.h"
#include "import_step3.h"

class CImportStep3Dlg : public CImportStepDlg {
public:
    CImportStep3Dlg(wxWindow *parent, ImportSession &session);

    void ChangeOperationFlag(int nOpFlag);
    void ShowDetail(long row);

protected:
    void OnShowStep() override;
    void LayoutStep() override;

private:
    void ShowRows(const std::vector<bool> &ticks);
    void MakeDetailFrame(const std::string &title, const wxPoint &at, const int (&ids)[19], int frameId, int interestsId);
    void SetField(int id, const std::string &text);

    CImportStep3Logic m_logic;
    std::vector<Step3Row> m_rows;
};
