// Step 4: the groups to create and the entries to add and to overwrite.
#pragma once

#include "CImportStepDlg.h"
#include "import_step4.h"

class CImportStep4Dlg : public CImportStepDlg {
public:
    CImportStep4Dlg(wxWindow *parent, ImportSession &session);

    void OnBnClicked_btnFinish();
    CDataListCtrl *GroupList() const { return m_groups; }
    CDataListCtrl *AddList() const { return m_adds; }
    CDataListCtrl *OverwriteList() const { return m_overwrites; }

protected:
    void OnShowStep() override;
    void LayoutStep() override;

private:
    CDataListCtrl *m_groups;
    CDataListCtrl *m_adds;
    CDataListCtrl *m_overwrites;
    Step4Summary m_summary;
};
