/*
 * Fills the work database with the user's groups and then leads the user through the steps.
 * RunImport enters the loop only when the preparation succeeded. The loop goes forward step by
 * step, skips Step 3 when nothing matched, and returns to Step 1 when a step asks for a restart;
 * the preparation is not repeated then.
 */
#include "import_wizard_loop.h"

#include "QExDBManager.h"
#include "import_log.h"
#include "import_text.h"
#include "import_ui.h"

#include "daily_log.h"

// The report keeps a reference to ui, so ui has to outlive any statement run on db afterwards.
void ReportFailuresTo(QExDBManager &db, IImportUi &ui)
{
    db.SetFailureReport(
        [&ui](int code) { ui.Inform(StringFormat("QExDBManager::ExecQuery() eNo=%d", code)); });
}

bool PrepareWorkDatabase(const ImportSession &session, IImportUi &ui)
{
    const std::string user = LogMask(session.strUserID);
    QExDBManager main(session.pace), work(session.pace);
    WriteLog("CImportAddrbook::OpenGetAddress() dbHalvick.OpenDB(%s, %s)", session.strMainDBPath.c_str(), user.c_str());
    const bool bRet1 = main.OpenDB(session.strMainDBPath, session.strUserID);
    WriteLog("CImportAddrbook::OpenGetAddress() dbImport.OpenDB(%s, %s)", session.strImportDBPath.c_str(), user.c_str());
    const bool bRet2 = work.OpenWorkDB(session.strImportDBPath, session.strUserID);
    // Both opens are tried before either result is tested, so the log tells which of the two
    // failed.
    if (!bRet1 || !bRet2) {
        WriteLog("CImportAddrbook::OpenGetAddress() DB Open fail. bRet1=%d, bRet2=%d", bRet1, bRet2);
        return false;
    }
    // Only slower without it: a failure is logged, never shown.
    if (!work.GroupPath_EnsureIndex())
        WriteLog("CImportAddrbook::OpenGetAddress() dbImport index on the group paths not made");
    if (!work.Address_EnsureMatchedIndex())
        WriteLog("CImportAddrbook::OpenGetAddress() dbImport index on the matched rows not made");
    // Set after the index attempts, so that their failures reach the log but no box.
    ReportFailuresTo(work, ui);

    std::vector<CAddressGroupTbData> groups;
    WriteLog("CImportAddrbook::OpenGetAddress() dbHalvick.ExecSelect(AddressGroup)");
    if (!main.MainGroups_GetList(groups)) {
        WriteLog("CImportAddrbook::OpenGetAddress() dbImport.ExecQuery(() fail. strQuery=SELECT AddressGroup");
        return false;
    }

    WriteLog("CImportAddrbook::OpenGetAddress() dbHalvick.BeginTransaction()");
    ImportTransaction tx(work);
    if (!tx.Begun() || !work.ClearWorkTables())
        return false;
    for (CAddressGroupTbData g : groups) {
        // These groups exist in the main database already. Cleared flags keep them apart from
        // groups the import makes, which Step 4 may mark for creation.
        g.m_nNewAgFlag = 0;
        g.m_nAddFlag = 0;
        // One group that cannot be copied does not stop the others.
        work.AddressGroup_Insert(g);
        // The path is walked in the main database because a parent may come later in the list and
        // not be copied yet.
        work.AddressGroupPath_Insert(g.m_nAgType, g.m_llAgNo, GetAgPath(main, g.m_nAgType, g.m_llAgNo));
    }
    WriteLog("CImportAddrbook::OpenGetAddress() dbHalvick INSERT END");
    // Without the roots no row of Step 1 could be listed.
    if (!work.AddressGroupPath_Insert(kPersonalBook, 0, "/") || !work.AddressGroupPath_Insert(kSharedBook, 0, "/"))
        return false;
    WriteLog("CImportAddrbook::OpenGetAddress() dbHalvick.CommitTransaction()");
    if (!tx.Commit())
        return false;
    WriteLog("CImportAddrbook::OpenGetAddress() dbImport.CloseDB()");
    return true;
}

int RunWizardLoop(IWizardSteps &steps)
{
    WriteLog("CImportAddrbook::GetAddress() Start");
    for (;;) {
        WriteLog("CImportAddrbook::GetAddress() Step1");
        const int r1 = steps.RunStep1();
        WriteLog("CImportAddrbook::GetAddress() Step1Result=%d", r1);
        if (r1 == kStepCancel)
            return 0;
        if (r1 == kStepRestart)
            continue;
        // Starts at zero, so a step that leaves the count alone leads straight to Step 4.
        int duplicates = 0;
        const int r2 = steps.RunStep2(&duplicates);
        if (r2 == kStepCancel)
            return 0;
        if (r2 == kStepRestart)
            continue;
        WriteLog("CImportAddrbook::GetAddress() Step2Dlg.m_nDuplicationAddrCnt=%d", duplicates);
        if (duplicates > 0) {
            const int r3 = steps.RunStep3();
            if (r3 == kStepCancel)
                return 0;
            if (r3 == kStepRestart)
                continue;
        }
        const int r4 = steps.RunStep4();
        if (r4 == kStepCancel)
            return 0;
        // Results other than cancel and restart count as going on, here as in the steps before.
        if (r4 == kStepRestart)
            continue;
        return 1;
    }
}

int RunImport(const ImportSession &session, IImportUi &ui, IWizardSteps &steps)
{
    if (!PrepareWorkDatabase(session, ui))
        return 0;
    return RunWizardLoop(steps);
}
