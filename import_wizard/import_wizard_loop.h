// The preparation of the work database and the loop over the four steps.
#pragma once

#include "import_session.h"

class IImportUi;

// What each step's window ends with.
inline constexpr int kStepCancel = 1;
inline constexpr int kStepRestart = 2;
inline constexpr int kStepNext = 3;

class IWizardSteps {
public:
    virtual ~IWizardSteps() = default;
    virtual int RunStep1() = 0;
    // *pDuplicates: how many rows matched an existing entry.
    virtual int RunStep2(int *pDuplicates) = 0;
    virtual int RunStep3() = 0;
    virtual int RunStep4() = 0;
};

// Empties the work database and copies the user's groups and their paths
// from the main database, all in one transaction: a failure leaves the work
// database as it was and gives false.
bool PrepareWorkDatabase(const ImportSession &session, IImportUi &ui);
// 1 when Step 4 finished, 0 when a step was cancelled.
int RunWizardLoop(IWizardSteps &steps);
// Preparation, then the loop; 0 when the preparation failed.
int RunImport(const ImportSession &session, IImportUi &ui, IWizardSteps &steps);
