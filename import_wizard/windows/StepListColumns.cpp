#include "StepListColumns.h"

#include "CDataListCtrl.h"
#include "import_fields.h"

#include <string>

std::vector<std::pair<std::string, int>> EntryListColumns()
{
    std::vector<std::pair<std::string, int>> columns = {{"구분", 98}};
    for (const ImportField &f : ImportFields())
        columns.emplace_back(f.name, 98);
    return columns;
}

void AppendEntryRow(CDataListCtrl *list, long row, int first, const std::string &bookName, const std::string &path,
                    const ImportEntry &entry)
{
    list->SetCellText(row, first, bookName);
    int column = first + 1;
    for (const ImportField &f : ImportFields()) {
        const std::string text = f.entryField == kFieldGroup           ? path
                                 : f.entryField == kFieldBirthdayType ? std::to_string(entry.nBirthdayType)
                                                                       : std::string(entry.texts[f.entryField]);
        list->SetCellText(row, column++, text);
    }
}
