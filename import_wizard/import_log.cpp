/*
 * Formats lines into one shared daily log, created on first use, and returns before any formatting
 * while logging is off.
 */
#include "import_log.h"

#include "module_folder.h"

#include <cstdarg>

CDailyLog &ImportLog()
{
    static CDailyLog log(GetModuleFolder(), "HalvickLog");
    return log;
}

void SetImportLogEnabled(bool enabled)
{
    ImportLog().SetEnabled(enabled);
}

void WriteLog(const char *format, ...)
{
    if (!ImportLog().IsEnabled())
        return;
    va_list args;
    va_start(args, format);
    ImportLog().VWriteF(format, args);
    va_end(args);
}
