// The program's side of the workbook writers: each call goes to the workbook
// module, opened by the first one (XlsxModule.h).
#include "SheetOutputFile.h"
#include "XlsxModule.h"
#include "module_entry.h"

#include <mutex>

namespace {

// Exports run on the main thread and on the backup's workers alike.
const XlsxModuleFunctions *Module(const std::filesystem::path &file, std::string *pstrError)
{
    static std::mutex mutex;
    static const XlsxModuleFunctions *functions = nullptr;
    const std::lock_guard lock(mutex);
    if (functions == nullptr) {
        if (const auto entry = reinterpret_cast<XlsxModuleEntryFn>(
                FindModuleEntry(kXlsxModuleEntryName, kXlsxModuleFileName, "workbook module")))
            functions = entry();
    }
    if (functions == nullptr)
        SetSheetFailure(pstrError, SheetWriteFailure::NoWorkbookModule, file);
    return functions;
}

} // namespace

bool WriteXlsx(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError)
{
    const XlsxModuleFunctions *module = Module(file, pstrError);
    return module != nullptr && module->writeXlsx(file, table, pstrError);
}

bool WriteXlsxRows(const std::filesystem::path &file, const SheetTable &head, const SheetRowProducer &produce,
                   std::string *pstrError, const SheetCloseRunner &runClose)
{
    const XlsxModuleFunctions *module = Module(file, pstrError);
    return module != nullptr && module->writeXlsxRows(file, head, produce, pstrError, runClose);
}
