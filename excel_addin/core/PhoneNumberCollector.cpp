/*
 * Turns a selection into a list of digit strings. CollectSelectionNumbers decides which cells
 * count, PhoneNumberCellText gives each one's text, and AddPhoneNumber reduces that to digits and
 * appends it. A cell without digits leaves no gap in the list.
 */
#include "PhoneNumberCollector.h"

#include "ExtPhoneNumInfo.h"

#include <cstdio>

namespace {

void AddCell(const SelectionCell &cell, std::vector<std::string> &numbers)
{
    if (const auto text = PhoneNumberCellText(cell))
        AddPhoneNumber(*text, numbers);
}

void AddRows(const SelectionValue &value, std::vector<std::string> &numbers)
{
    for (const auto &row : value.rows)
        for (const SelectionCell &cell : row)
            AddCell(cell, numbers);
}

} // namespace

void AddPhoneNumber(std::string_view cellText, std::vector<std::string> &numbers)
{
    std::string digits;
    // "010-2222-3333" becomes "01022223333". Only ASCII digits count, so the bytes of other UTF-8
    // characters are skipped. Digits after the last one that fits are dropped: 14 digits keep
    // their first 13.
    for (char c : cellText) {
        if (c < '0' || c > '9')
            continue;
        digits.push_back(c);
        if (digits.size() == kExtPhoneNumMaxDigits)
            break;
    }
    if (!digits.empty())
        numbers.push_back(std::move(digits));
}

std::optional<std::string> PhoneNumberCellText(const SelectionCell &cell)
{
    switch (cell.kind) {
    case SelectionCell::Kind::Number: {
        // A large number writes hundreds of digits; size the text to it.
        const int length = std::snprintf(nullptr, 0, "%1.0f", cell.number);
        if (length <= 0)
            return std::nullopt;
        // One byte more for the terminator that snprintf writes; the resize below removes it from
        // the text again.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), "%1.0f", cell.number);
        text.resize(static_cast<std::size_t>(length));
        return text;
    }
    case SelectionCell::Kind::Text:
        return cell.text;
    case SelectionCell::Kind::Empty:
    case SelectionCell::Kind::Other:
        break;
    }
    return std::nullopt;
}

std::vector<std::string> CollectSelectionNumbers(ISpreadsheetSelection &selection)
{
    std::vector<std::string> numbers;
    // A count that cannot be read is treated like 0 and replaced below, but only once a value is
    // known to exist.
    long count = selection.Count().value_or(0);
    const std::optional<SelectionValue> value = selection.Value();
    if (!value)
        return numbers;
    if (count <= 0)
        count = kUnknownSelectionCount;
    if (count == 1) {
        if (value->bIsArray)
            AddRows(*value, numbers);
        else
            AddCell(value->single, numbers);
        return numbers;
    }
    if (value->bIsArray) {
        AddRows(*value, numbers);
        return numbers;
    }
    // Several areas whose first is one cell: each single-cell area adds its
    // value; an area of several cells is passed over, as the record's
    // sender always did.
    for (long i = 1; i <= count; ++i) {
        // The count may be larger than the number of areas, as with kUnknownSelectionCount; an
        // index that yields no value is skipped and does not end the loop.
        const std::optional<SelectionValue> area = selection.AreaValue(i);
        if (area && !area->bIsArray)
            AddCell(area->single, numbers);
    }
    return numbers;
}
