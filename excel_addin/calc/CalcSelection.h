// The add-in's view of a Calc selection: one range of cells or several
// (a multiple selection), read through the document's object model.
#pragma once

#include "SpreadsheetSelection.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>

#include <map>
#include <vector>

class CCalcSelection : public ISpreadsheetSelection {
public:
    // nullptr when the controller's selection is not cells (a drawing
    // object, a chart) or cannot be read.
    static std::unique_ptr<CCalcSelection> FromModel(const css::uno::Reference<css::frame::XModel> &model);

    CCalcSelection(std::vector<css::uno::Reference<css::table::XCellRange>> areas,
                   css::uno::Reference<css::util::XNumberFormats> formats);

    std::optional<long> Count() override;
    std::optional<SelectionValue> Value() override;
    std::optional<SelectionValue> AreaValue(long i) override;

private:
    std::optional<SelectionValue> ReadArea(const css::uno::Reference<css::table::XCellRange> &selected);
    SelectionCell ReadNumberCell(const css::uno::Reference<css::table::XCellRange> &area, sal_Int32 column,
                                 sal_Int32 row, double value);
    bool IsDateTimeOrTruthFormat(sal_Int32 key);

    std::vector<css::uno::Reference<css::table::XCellRange>> m_areas;
    css::uno::Reference<css::util::XNumberFormats> m_formats;
    std::map<sal_Int32, bool> m_formatKinds;
};
