// The wizard's lines in the main program's daily log ("HalvickLog"), written
// only while the switch the main program hands over is on.
#pragma once

#include "daily_log.h"

CDailyLog &ImportLog();
void SetImportLogEnabled(bool enabled);
void WriteLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
