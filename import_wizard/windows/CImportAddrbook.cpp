/*
 * Runs the import from one call: it turns on the log, fills an ImportSession with the user and the
 * two database paths, prepares the work database and then passes four dialogs to RunWizardLoop.
 * The loop sees the dialogs only through IWizardSteps, which WizardDialogs implements by
 * forwarding to them. The session is the state they share, so it has to be filled and the work
 * database prepared before the dialogs are made. SorrelImportAddrbook offers the same call with C
 * linkage.
 */
#include "CImportAddrbook.h"

#include "CImportStep1Dlg.h"
#include "CImportStep2Dlg.h"
#include "CImportStep3Dlg.h"
#include "CImportStep4Dlg.h"
#include "CMessageBox.h"
#include "CWxImportUi.h"
#include "WindowEventsYield.h"
#include "import_log.h"
#include "import_wizard_loop.h"

#include "SorrelEntry.h"
#include "module_folder.h"

#include <type_traits>

namespace {

// "/data/a.db" stays as it is, while "a.db" becomes GetModuleFolder() + "a.db". No separator is
// put in between, and an empty name gives the folder itself.
std::string InProgramFolder(const std::string &name)
{
    return !name.empty() && name.front() == '/' ? name : GetModuleFolder() + name;
}

// The four dialogs, made once for the import and shown again on each pass.
class WizardDialogs : public IWizardSteps {
public:
    WizardDialogs(wxWindow *parent, ImportSession &session, const ImportRows &rows)
        : m_step1(new CImportStep1Dlg(parent, session, rows)), m_step2(new CImportStep2Dlg(parent, session)),
          m_step3(new CImportStep3Dlg(parent, session)), m_step4(new CImportStep4Dlg(parent, session))
    {
    }
    ~WizardDialogs() override
    {
        // wxWidgets windows are ended with Destroy(), not delete. The casts give the braced list
        // the one element type it needs.
        for (wxDialog *dlg : {static_cast<wxDialog *>(m_step1), static_cast<wxDialog *>(m_step2),
                              static_cast<wxDialog *>(m_step3), static_cast<wxDialog *>(m_step4)})
            dlg->Destroy();
    }
    WizardDialogs(const WizardDialogs &) = delete;
    WizardDialogs &operator=(const WizardDialogs &) = delete;

    int RunStep1() override { return m_step1->RunStep(); }
    int RunStep2(int *duplicates) override
    {
        // The count has to be read after RunStep returns, because the step's "다음" handler sets it
        // while the dialog runs.
        const int result = m_step2->RunStep();
        *duplicates = m_step2->m_nDuplicationAddrCnt;
        return result;
    }
    int RunStep3() override { return m_step3->RunStep(); }
    int RunStep4() override { return m_step4->RunStep(); }

private:
    CImportStep1Dlg *m_step1;
    CImportStep2Dlg *m_step2;
    CImportStep3Dlg *m_step3;
    CImportStep4Dlg *m_step4;
};

}  // namespace

int CImportAddrbook::Sorrelbook(wxWindow *pParentWnd, const std::string &strUserID, const ImportRows &listAddrData,
                                const std::string &strMainDBFile, const std::string &strImportDBFile, int nLogEnable)
{
    SetImportLogEnabled(nLogEnable != 0);
    ImportLog().SetOpenFailureHandler([](const std::string &path, const std::string &) {
        CMessageBox box(nullptr, path, "로그파일 오픈 실패", wxOK);
        box.ShowModal();
    });
    // The wizard's long work (a file of 100,000 rows read into its work
    // database and settled there) keeps every window of the program painted
    // through the statements of its databases.
    CPaintPace pace;
    // Declared after pace so that it ends first: session.pace holds the hook taken from that
    // object.
    ImportSession session;
    session.pace = pace.Hook();
    session.strUserID = strUserID;
    session.strMainDBPath = InProgramFolder(strMainDBFile);
    session.strImportDBPath = InProgramFolder(strImportDBFile);

    CWxImportUi ui(pParentWnd);
    {
        const CStepWork work;
        if (!PrepareWorkDatabase(session, ui))
            return 0;
    }
    WizardDialogs dialogs(pParentWnd, session, listAddrData);
    return RunWizardLoop(dialogs);
}

extern "C" int SorrelImportAddrbook(wxWindow *parent, const std::string &strUserID, const ImportRows &rows,
                                    const std::string &strMainDb, const std::string &strWorkDb, int nLogEnable)
{
    CImportAddrbook importer;
    return importer.Sorrelbook(parent, strUserID, rows, strMainDb, strWorkDb, nLogEnable);
}

// Stops the build when the function's signature and the pointer type SorrelImportAddrbookFn drift
// apart.
static_assert(std::is_same_v<decltype(&SorrelImportAddrbook), SorrelImportAddrbookFn>);
