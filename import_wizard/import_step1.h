// Step 1: which rows of the file are listed, which field each column holds,
// and the writing of the ticked rows into the work database.
#pragma once

#include "import_fields.h"
#include "import_session.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

class IImportUi;
class QExDBManager;

struct Step1Listing {
    // One item per row with a non-empty cell: the cells of columns 1 to 20.
    std::vector<std::vector<std::string>> items;
    // The first item holds fewer than 8 digits (a heading line): unticked.
    bool firstItemTicked = true;
};
Step1Listing ListRowsForStep1(const ImportRows &rows);

// For each field, the column (index into an item's cells) that bears its
// name, -1 when none; titles[i] is the title of column i + 1.
std::array<int, kFieldCount> MapFieldColumns(const std::vector<std::string> &titles);
// The box shown when the name or every phone is unmapped; "" when both are.
std::string MissingFieldsText(const std::array<int, kFieldCount> &columns);
// The text of the item of the field menu for a field, given the column's title.
std::string FieldMenuText(const std::string &fieldName, const std::string &columnTitle);

class CImportStep1Writer {
public:
    CImportStep1Writer(ImportSession &session, IImportUi &ui) : m_session(session), m_ui(ui) {}

    // "다음": writes the ticked valid rows; unticks the invalid and the cut
    // ones in ticks. True when the step goes on; the rows written are then
    // kept in the session for Step 2's listing.
    bool Next(const std::vector<std::string> &titles, const std::vector<std::vector<std::string>> &items,
              std::vector<bool> &ticks);

private:
    // The book and group of a normalised group text, made when missing.
    std::pair<int, int64_t> FindGroup(QExDBManager &db, const std::string &path, int row);

    ImportSession &m_session;
    IImportUi &m_ui;
    std::map<std::string, std::pair<int, int64_t>, std::less<>> m_mapAddressbook_Validate_AgPath;
};
