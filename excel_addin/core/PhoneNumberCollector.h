// How a click turns the selected cells into the numbers it hands over.
#pragma once

#include "SpreadsheetSelection.h"

#include <string>
#include <string_view>
#include <vector>

// A count that cannot be read, or 0, is read as this many cells, so that a
// selection of several areas is still walked.
inline constexpr long kUnknownSelectionCount = 20000;

// Appends the cell text's digits, at most 13 of them, as one number; adds
// nothing when the text holds no digit. No de-duplication and no check of
// the number's form: the main program does that.
void AddPhoneNumber(std::string_view cellText, std::vector<std::string> &numbers);

// The text through which a cell's value becomes a number: a number without
// decimals ("%1.0f", so 12.6 gives "13"), a text unchanged; nullopt for an
// empty cell and for any other kind.
std::optional<std::string> PhoneNumberCellText(const SelectionCell &cell);

// Every number of the selection in collection order: row by row, left to
// right, and for a selection of several single-cell areas area by area.
// The list can be longer than a record holds; the caller cuts it.
std::vector<std::string> CollectSelectionNumbers(ISpreadsheetSelection &selection);
