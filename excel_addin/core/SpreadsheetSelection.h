// What the add-in needs of the spreadsheet program's selection, without the
// program's own headers: the host reads its object model and answers here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One cell's value as the host found it. The host decides the kind: a
// number formatted as a date, a time or a truth value, an error and any
// other kind of value is Other, so that it adds no number.
struct SelectionCell {
    enum class Kind { Empty, Number, Text, Other };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
};

// The value of a selection or of one of its areas: one cell, or an array
// of rows of cells (several cells).
struct SelectionValue {
    bool bIsArray = false;
    SelectionCell single;
    std::vector<std::vector<SelectionCell>> rows;
};

class ISpreadsheetSelection {
public:
    virtual ~ISpreadsheetSelection() = default;
    // The number of cells selected; nullopt when it cannot be read.
    virtual std::optional<long> Count() = 0;
    // The selection's value: for several areas, that of the first area.
    // nullopt when it cannot be read.
    virtual std::optional<SelectionValue> Value() = 0;
    // The value of area i (counted from 1); nullopt for an area that is not
    // there or cannot be read.
    virtual std::optional<SelectionValue> AreaValue(long i) = 0;
};

// The spreadsheet program as the add-in uses it: its selection and its
// message boxes (caption kProductTitle, OK only, no icon).
class ISpreadsheetHost {
public:
    virtual ~ISpreadsheetHost() = default;
    // nullptr when the selection cannot be read.
    virtual std::unique_ptr<ISpreadsheetSelection> ReadSelection() = 0;
    // Returns once the user closed the box.
    virtual void ShowMessage(const std::string &text) = 0;
};
