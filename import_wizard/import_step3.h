// Step 3: the rows the duplicate test matched, and the user's choice for
// each: add anew, overwrite the matched entry, or leave out.
#pragma once

#include "import_session.h"
#include "import_ui.h"

#include <optional>
#include <string>
#include <vector>

struct Step3Row {
    ImportEntry entry;
    EntryKey matched;         // the main-database entry the row matched
    std::string strChoice;    // "신규등록", "덮어쓰기", "제외시킴" or ""
    std::string strBookName;  // shown in "구분"
    std::string strPath;      // shown in "그룹"
};

struct Step3Detail {
    std::optional<ImportEntry> imported;  // with its book and path
    std::optional<CAddressTbData> matched;
    std::string strMatchedPath;
};

std::string OperationName(int nOpFlag);

class CImportStep3Logic {
public:
    CImportStep3Logic(ImportSession &session, IImportUi &ui) : m_session(session), m_ui(ui) {}

    // The matched rows in display order; every showing starts unticked.
    // Right after Step 2, the rows it matched, taken from the session.
    std::vector<Step3Row> List();
    Step3Detail Detail(const Step3Row &row) const;
    // Applies the choice to the ticked rows; a refused overwrite leaves its
    // row out and unticks it.
    void ChangeOperationFlag(int nOpFlag, std::vector<Step3Row> &rows, std::vector<bool> &ticks);

private:
    ImportSession &m_session;
    IImportUi &m_ui;
};
