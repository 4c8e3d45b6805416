/*
 * Turns the current Calc selection into plain values for the add-in. FromModel collects the
 * selected ranges and the document's number formats, and the object then answers counts and values
 * from those references. Reading a range first cuts it to the sheet's used area, fetches the
 * values in one call and then looks at each number's cell to sort out dates, times, truth values
 * and errors. UNO exceptions end here as nullptr or nullopt, so callers see no office errors.
 */
#include "CalcSelection.h"

#include "UnoText.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellRange.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <rtl/ustring.hxx>

#include <algorithm>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

// Both ends of a range address are inclusive, hence the + 1: A1:B3 has columns 0 to 1 and rows 0
// to 2, so 2 * 3 = 6. A range without an address counts as 0.
long CellCount(const Reference<table::XCellRange> &area)
{
    Reference<sheet::XCellRangeAddressable> addressable(area, UNO_QUERY);
    if (!addressable.is())
        return 0;
    const table::CellRangeAddress address = addressable->getRangeAddress();
    return static_cast<long>(address.EndColumn - address.StartColumn + 1) *
           static_cast<long>(address.EndRow - address.StartRow + 1);
}

std::string ToUtf8(const OUString &text)
{
    const OString utf8 = OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(utf8.getStr(), static_cast<std::size_t>(utf8.getLength()));
}

// The part of a range that holds anything: a whole column is a million
// cells, but only its used part can yield a number. nullptr when the range
// lies wholly outside the used area.
Reference<table::XCellRange> UsedPart(const Reference<table::XCellRange> &area)
{
    Reference<sheet::XCellRangeAddressable> addressable(area, UNO_QUERY);
    Reference<sheet::XSheetCellRange> sheetRange(area, UNO_QUERY);
    // Whenever the used area can't be determined, the range is read whole: slower, but nothing is
    // lost.
    if (!addressable.is() || !sheetRange.is())
        return area;
    const Reference<sheet::XSpreadsheet> sheet = sheetRange->getSpreadsheet();
    Reference<sheet::XUsedAreaCursor> cursor(sheet->createCursor(), UNO_QUERY);
    Reference<sheet::XCellRangeAddressable> cursorAddress(cursor, UNO_QUERY);
    if (!cursor.is() || !cursorAddress.is())
        return area;
    // The order matters: the first call collapses the cursor to the start of the used area, the
    // second expands it from there to the end.
    cursor->gotoStartOfUsedArea(false);
    cursor->gotoEndOfUsedArea(true);
    const table::CellRangeAddress used = cursorAddress->getRangeAddress();
    const table::CellRangeAddress wanted = addressable->getRangeAddress();
    // Intersects the two rectangles. With A1:C9 in use, a selected column A gives left 0, top 0,
    // right 0, bottom 8, which is A1:A9. A selected E5:E9 gives left 4 and right 2, so nothing is
    // shared.
    const sal_Int32 left = std::max(used.StartColumn, wanted.StartColumn);
    const sal_Int32 top = std::max(used.StartRow, wanted.StartRow);
    const sal_Int32 right = std::min(used.EndColumn, wanted.EndColumn);
    const sal_Int32 bottom = std::min(used.EndRow, wanted.EndRow);
    if (left > right || top > bottom)
        return nullptr;
    if (left == wanted.StartColumn && top == wanted.StartRow && right == wanted.EndColumn && bottom == wanted.EndRow)
        return area;
    // The positions are absolute because the sheet itself is the range they are counted from.
    return sheet->getCellRangeByPosition(left, top, right, bottom);
}

} // namespace

std::unique_ptr<CCalcSelection> CCalcSelection::FromModel(const Reference<frame::XModel> &model)
{
    try {
        if (!model.is())
            return nullptr;
        Reference<view::XSelectionSupplier> supplier(model->getCurrentController(), UNO_QUERY);
        if (!supplier.is())
            return nullptr;
        const uno::Any selected = supplier->getSelection();
        std::vector<Reference<table::XCellRange>> areas;
        // A multiple selection keeps the container's order, which sets the numbering AreaValue
        // uses. A single range becomes a list of one.
        if (Reference<sheet::XSheetCellRangeContainer> ranges{selected, UNO_QUERY}; ranges.is()) {
            for (sal_Int32 i = 0; i < ranges->getCount(); ++i)
                areas.emplace_back(ranges->getByIndex(i), UNO_QUERY);
        } else if (Reference<table::XCellRange> range{selected, UNO_QUERY}; range.is()) {
            areas.push_back(range);
        }
        if (areas.empty())
            return nullptr;
        // Without a formats supplier the selection still works, but then no number is recognised
        // as a date, time or truth value.
        Reference<util::XNumberFormatsSupplier> formats(model, UNO_QUERY);
        return std::make_unique<CCalcSelection>(std::move(areas),
                                                formats.is() ? formats->getNumberFormats() : nullptr);
    } catch (const uno::Exception &) {
        return nullptr;
    }
}

CCalcSelection::CCalcSelection(std::vector<Reference<table::XCellRange>> areas,
                               Reference<util::XNumberFormats> formats)
    : m_areas(std::move(areas)), m_formats(std::move(formats))
{
}

// Counts the cells as selected, empty ones included and without the cut to the used area: A1:A9
// with C1:C2 gives 11.
std::optional<long> CCalcSelection::Count()
{
    try {
        long count = 0;
        for (const auto &area : m_areas)
            count += CellCount(area);
        return count;
    } catch (const uno::Exception &) {
        return std::nullopt;
    }
}

std::optional<SelectionValue> CCalcSelection::Value()
{
    return AreaValue(1);
}

// Areas are numbered from 1, so 1 reads m_areas[0]; 0, negative numbers and numbers past the last
// area give nullopt. The lower bound is tested before the cast, which would turn a negative number
// into a huge one.
std::optional<SelectionValue> CCalcSelection::AreaValue(long i)
{
    if (i < 1 || static_cast<std::size_t>(i) > m_areas.size())
        return std::nullopt;
    try {
        return ReadArea(m_areas[static_cast<std::size_t>(i - 1)]);
    } catch (const uno::Exception &) {
        return std::nullopt;
    }
}

// nullopt means that the range could not be read, while a range of empty cells is a valid value
// without rows.
std::optional<SelectionValue> CCalcSelection::ReadArea(const Reference<table::XCellRange> &selected)
{
    SelectionValue value;
    const Reference<table::XCellRange> area = UsedPart(selected);
    if (!area.is()) {
        // Empty cells only: one empty cell or an array without a number.
        value.bIsArray = CellCount(selected) > 1;
        return value;
    }
    Reference<sheet::XCellRangeData> data(area, UNO_QUERY);
    if (!data.is())
        return std::nullopt;
    // One call for the values; only numbers need a second look, at their
    // format, since a date, a time or a truth value is a number here too.
    const uno::Sequence<uno::Sequence<uno::Any>> values = data->getDataArray();
    // Row and column count from the top left of the trimmed area, so ReadNumberCell must get that
    // same area and not the selected one.
    for (sal_Int32 row = 0; row < values.getLength(); ++row) {
        std::vector<SelectionCell> cells;
        for (sal_Int32 column = 0; column < values[row].getLength(); ++column) {
            const uno::Any &any = values[row][column];
            double number = 0;
            OUString text;
            // Numbers are tried first, then text; empty text and whatever is neither become a
            // default cell, which keeps the columns aligned.
            if (any >>= number)
                cells.push_back(ReadNumberCell(area, column, row, number));
            else if ((any >>= text) && !text.isEmpty())
                cells.push_back({SelectionCell::Kind::Text, 0, ToUtf8(text)});
            else
                cells.emplace_back();
        }
        value.rows.push_back(std::move(cells));
    }
    // The selected range decides, not the trimmed one: column A with only A1 in use is read as one
    // cell but remains an array.
    if (CellCount(selected) == 1) {
        value.single = value.rows.front().front();
        value.rows.clear();
    } else {
        value.bIsArray = true;
    }
    return value;
}

// Keeps the number only if the cell has no error and its format is not a date, time or truth
// value; otherwise the cell becomes Other and the number is dropped.
SelectionCell CCalcSelection::ReadNumberCell(const Reference<table::XCellRange> &area, sal_Int32 column,
                                             sal_Int32 row, double value)
{
    const Reference<table::XCell> cell = area->getCellByPosition(column, row);
    Reference<beans::XPropertySet> properties(cell, UNO_QUERY);
    if (!cell.is() || cell->getError() != 0 || !properties.is())
        return {SelectionCell::Kind::Other, 0, {}};
    sal_Int32 key = 0;
    properties->getPropertyValue("NumberFormat") >>= key;
    if (IsDateTimeOrTruthFormat(key))
        return {SelectionCell::Kind::Other, 0, {}};
    return {SelectionCell::Kind::Number, value, {}};
}

// Remembers the answer per format key, so a long column in one format asks the office once. If the
// lookup throws, nothing is stored and AreaValue gives nullopt for the whole area.
bool CCalcSelection::IsDateTimeOrTruthFormat(sal_Int32 key)
{
    if (const auto known = m_formatKinds.find(key); known != m_formatKinds.end())
        return known->second;
    bool bSkipped = false;
    if (m_formats.is()) {
        sal_Int16 type = 0;
        m_formats->getByKey(key)->getPropertyValue("Type") >>= type;
        // The type is a set of bits: a date with time carries both DATE and TIME, and a
        // user-defined format adds a bit of its own. A comparison for equality would miss those.
        bSkipped = (type & (util::NumberFormat::DATE | util::NumberFormat::TIME | util::NumberFormat::LOGICAL)) != 0;
    }
    m_formatKinds[key] = bSkipped;
    return bSkipped;
}
