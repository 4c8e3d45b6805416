// Step 1: which rows of the file are listed, which field each column holds,
// and the writing of the ticked rows into the work database.
#pragma once

#include "import_fields.h"
#include "import_session.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class IImportUi;
class QExDBManager;

// The items Step 1 lists: one per row of the file with a non-empty cell,
// its cells those of columns 1 to 20. A view over the rows, which stay the
// caller's and are never copied: a file of 100,000 rows is listed at once
// and costs the list nothing but its row numbers.
class Step1Listing {
public:
    explicit Step1Listing(const ImportRows &rows);
    // The rows must outlive the listing.
    explicit Step1Listing(ImportRows &&) = delete;

    size_t size() const { return m_listed.size(); }
    bool empty() const { return m_listed.empty(); }
    // The text of column `column` + 1 of an item as the list shows it: line
    // breaks are dropped but in the memo, how-met and interests columns;
    // "" beyond the row's cells and beyond the twentieth column.
    std::string Cell(size_t item, size_t column) const;
    // The first item holds fewer than 8 digits (a heading line): unticked.
    bool FirstItemTicked() const { return m_bFirstItemTicked; }

private:
    const ImportRows &m_rows;
    std::vector<uint32_t> m_listed;
    bool m_bFirstItemTicked = true;
};
Step1Listing ListRowsForStep1(const ImportRows &rows);
Step1Listing ListRowsForStep1(ImportRows &&) = delete;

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
    bool Next(const std::vector<std::string> &titles, const Step1Listing &items, std::vector<bool> &ticks);

private:
    // The book and group of a normalised group text, made when missing.
    std::pair<int, int64_t> FindGroup(QExDBManager &db, const std::string &path, int row);

    ImportSession &m_session;
    IImportUi &m_ui;
    std::map<std::string, std::pair<int, int64_t>, std::less<>> m_mapAddressbook_Validate_AgPath;
};
