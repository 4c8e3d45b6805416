/*
 * Builds the entry lists' columns and cell texts from the same ImportFields table, so headings and
 * cells keep the same order.
 */
#include "StepListColumns.h"

#include "import_fields.h"

#include <string>

std::vector<std::pair<std::string, int>> EntryListColumns()
{
    std::vector<std::pair<std::string, int>> columns = {{"구분", 98}};
    for (const ImportField &f : ImportFields())
        columns.emplace_back(f.name, 98);
    return columns;
}

std::string EntryRowCell(const std::string &bookName, const std::string &path, const ImportEntry &entry, int column)
{
    if (column == 0)
        return bookName;
    if (column < 0 || column > static_cast<int>(ImportFields().size()))
        return {};
    // Column 0 is the book, so fields are shifted by one: column 1 reads field 0, and a column
    // equal to the table's size reads the last field.
    const ImportField &f = ImportFields()[static_cast<size_t>(column) - 1];
    return f.entryField == kFieldGroup           ? path
           : f.entryField == kFieldBirthdayType ? std::to_string(entry.nBirthdayType)
                                                 : std::string(entry.texts[f.entryField]);
}
