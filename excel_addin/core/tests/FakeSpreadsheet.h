// A spreadsheet program played by the tests: a selection given as values
// and the message boxes it was asked to show.
#pragma once

#include "SpreadsheetSelection.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline SelectionCell Num(double value)
{
    return {SelectionCell::Kind::Number, value, {}};
}
inline SelectionCell Text(std::string text)
{
    return {SelectionCell::Kind::Text, 0, std::move(text)};
}
inline SelectionCell Other()
{
    return {SelectionCell::Kind::Other, 0, {}};
}
inline SelectionCell Empty()
{
    // The default kind is already Empty, so nothing needs setting.
    return {};
}
inline SelectionValue Single(SelectionCell cell)
{
    SelectionValue value;
    value.single = std::move(cell);
    return value;
}
inline SelectionValue Rows(std::vector<std::vector<SelectionCell>> rows)
{
    SelectionValue value;
    value.bIsArray = true;
    value.rows = std::move(rows);
    return value;
}

// A count or value left unset plays one that cannot be read. Nothing ties the two together, so a
// test must set a count that fits its cells, or a wrong one on purpose.
struct FakeSelection : ISpreadsheetSelection {
    std::optional<long> count;
    std::optional<SelectionValue> value;
    // Keyed by area number from 1; a gap in the keys plays an area that cannot be read.
    std::map<long, SelectionValue> areas;
    long areaCalls = 0;

    std::optional<long> Count() override { return count; }
    std::optional<SelectionValue> Value() override { return value; }
    std::optional<SelectionValue> AreaValue(long i) override
    {
        // Counted before the lookup, so a walk over missing areas shows in the total too.
        ++areaCalls;
        const auto it = areas.find(i);
        if (it == areas.end())
            return std::nullopt;
        return it->second;
    }
};

struct FakeSpreadsheet : ISpreadsheetHost {
    // nullopt: the selection cannot be read.
    std::optional<FakeSelection> selection;
    std::vector<std::string> messages;

    std::unique_ptr<ISpreadsheetSelection> ReadSelection() override
    {
        if (!selection)
            return nullptr;
        // The caller owns a copy: its areaCalls never reach the selection kept here, and each read
        // starts from the same state.
        return std::make_unique<FakeSelection>(*selection);
    }
    void ShowMessage(const std::string &text) override { messages.push_back(text); }
};

// One column of n numbers 01000000000, 01000000001, ... as numeric cells.
inline FakeSelection NumberColumn(long n)
{
    // A double has no leading zero, so the cells hold 1000000000 and up. Their text has ten
    // digits: for n = 2 it is 1000000000 and 1000000001, one cell to a row.
    FakeSelection selection;
    selection.count = n;
    std::vector<std::vector<SelectionCell>> rows;
    for (long i = 0; i < n; ++i)
        rows.push_back({Num(1000000000.0 + i)});
    selection.value = Rows(std::move(rows));
    return selection;
}
