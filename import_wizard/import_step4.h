// Step 4: marks the made groups that receive entries and sums up what the
// main program will apply.
#pragma once

#include "import_session.h"
#include "import_ui.h"

#include <string>
#include <utility>
#include <vector>

struct Step4Summary {
    bool opened = false;  // the work database could be read
    std::vector<std::pair<int, std::string>> groups;  // (book, path) to create
    std::vector<ImportEntry> adds;
    std::vector<ImportEntry> overwrites;

    std::string GroupCountText() const;
    std::string AddCountText() const;
    std::string OverwriteCountText() const;
    std::string NoticeText() const;
};

// Marks the groups (every mark of an earlier pass cleared first) and lists.
// Takes the rows Step 2 left unmatched from the session when it holds them.
Step4Summary PrepareStep4(ImportSession &session, IImportUi &ui);
// What "완료" ends the step with: on, unless the work database could not be
// read, since then there is nothing the main program could apply.
int Step4FinishResult(const Step4Summary &summary);
