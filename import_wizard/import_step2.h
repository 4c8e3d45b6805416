// Step 2: the rows Step 1 wrote, moved between groups and books, and the
// duplicate test against the main database.
#pragma once

#include "import_session.h"
#include "import_ui.h"

#include <vector>

class CImportStep2Logic {
public:
    CImportStep2Logic(ImportSession &session, IImportUi &ui) : m_session(session), m_ui(ui) {}

    // The rows with their paths, in display order; empty when the work
    // database cannot be opened. Right after Step 1, the rows it wrote.
    std::vector<ImportEntry> List();

    // "그룹 지정" on the ticked items: moves them to the chosen group or book
    // and lists again; the items moved are ticked, all others unticked.
    void AssignGroup(std::vector<ImportEntry> &items, std::vector<bool> &ticks);

    // "다음": true when the step ends with its duplicate count set; the
    // items may then have been handed on to Step 4 and left empty.
    bool Next(std::vector<ImportEntry> &items, std::vector<bool> &ticks);
    int DuplicationCount() const { return m_nDuplicationAddrCnt; }

    // The question before the duplicate test, worded by the number of rows.
    static std::string DuplicateQuestion(int ticked);

private:
    // Moves the rows of items whose tick is set; the indexes moved.
    std::vector<size_t> MoveTicked(const std::vector<ImportEntry> &items, const std::vector<bool> &ticks,
                                   bool &chosen);
    // On success the unmatched items move on to Step 4 and items is left empty.
    bool RunDuplicateTest(std::vector<ImportEntry> &items, const std::vector<bool> &ticks, bool test);

    ImportSession &m_session;
    IImportUi &m_ui;
    int m_nDuplicationAddrCnt = 0;
};
