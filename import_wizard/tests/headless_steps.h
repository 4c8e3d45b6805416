// The four steps' logic driven as a user who ticks every row, overwrites
// every duplicate and finishes; for the tests and the benchmark.
#pragma once

#include "import_step1.h"
#include "import_step2.h"
#include "import_step3.h"
#include "import_step4.h"
#include "import_wizard_loop.h"

#include <string>
#include <utility>
#include <vector>

// Drives the wizard's four steps without dialogs, so it can be given to the loop in place of real
// windows. Each method builds its step's logic afresh on the shared session and ui, which is how
// one step's outcome reaches the next. Both are held by reference and must outlive the object,
// while the titles and rows are owned here.
class HeadlessSteps : public IWizardSteps {
public:
    HeadlessSteps(ImportSession &session, IImportUi &ui, std::vector<std::string> titles, ImportRows rows)
        : m_session(session), m_ui(ui), m_titles(std::move(titles)), m_rows(std::move(rows))
    {
    }
    int RunStep1() override
    {
        const Step1Listing listing = ListRowsForStep1(m_rows);
        std::vector<bool> ticks(listing.size(), true);
        CImportStep1Writer writer(m_session, m_ui);
        return writer.Next(m_titles, listing, ticks) ? kStepNext : kStepCancel;
    }
    int RunStep2(int *duplicates) override
    {
        CImportStep2Logic step(m_session, m_ui);
        std::vector<ImportEntry> items = step.List();
        std::vector<bool> ticks(items.size(), true);
        const bool next = step.Next(items, ticks);
        *duplicates = step.DuplicationCount();
        // The count has been handed out whether Next succeeded or not, so the caller's variable is
        // set even when this returns kStepCancel.
        return next ? kStepNext : kStepCancel;
    }
    int RunStep3() override
    {
        CImportStep3Logic step(m_session, m_ui);
        std::vector<Step3Row> rows = step.List();
        std::vector<bool> ticks(rows.size(), true);
        step.ChangeOperationFlag(kOpOverwrite, rows, ticks);
        return kStepNext;
    }
    int RunStep4() override { return Step4FinishResult(PrepareStep4(m_session, m_ui)); }

private:
    ImportSession &m_session;
    IImportUi &m_ui;
    std::vector<std::string> m_titles;
    ImportRows m_rows;
};
