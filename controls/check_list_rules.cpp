/*
 * Works from its arguments alone: the caller carries out the returned plan and hands its
 * remembered row back with the next click.
 */
#include "check_list_rules.h"

#include "cp949.h"

#include <algorithm>

CheckClickPlan PlanCheckClick(const CheckClick &click, long remembered, long rowCount)
{
    CheckClickPlan plan;
    const bool hitRow = click.row > -1 && click.row < rowCount;
    // In column 0, x = 14 does not toggle and x = 15 does.
    plan.toggleRow = hitRow && (click.column != 0 || click.x > kCheckBoxZone);
    if (click.shift && remembered >= 0 && remembered < rowCount) {
        // With 7 remembered of 10 rows, a click on row 3 gives 3..7 and a miss gives 7..9.
        const long other = hitRow ? click.row : rowCount - 1;
        plan.rangeFrom = std::min(remembered, other);
        plan.rangeTo = std::max(remembered, other);
    }
    plan.remembered = hitRow ? click.row : -1;
    return plan;
}

bool ChecksAllRows(bool keyIsA, bool ctrl, long rowCount)
{
    return keyIsA && ctrl && rowCount > 0;
}

std::string ReadableColumnTitle(const std::string &title)
{
    return Cp949Cut(title, kColumnTitleMax);
}

std::vector<std::string> AssignColumnTitle(const std::vector<std::string> &titles, size_t column,
                                           const std::string &title)
{
    std::vector<std::string> result = titles;
    const std::string readable = ReadableColumnTitle(title);
    for (size_t i = 0; i < result.size(); ++i) {
        // Titles are compared cut, but the column receives its title whole.
        if (i == column)
            result[i] = title;
        else if (ReadableColumnTitle(result[i]) == readable)
            result[i] = kNoFieldTitle;
    }
    return result;
}
