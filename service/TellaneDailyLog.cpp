#include "TellaneDailyLog.h"

#include "daily_log.h"

TellaneLogFn TellaneLogToDailyLog(CDailyLog &log)
{
    return [&log](TellaneLogLevel level, const std::string &text) {
        log.Write((level == TellaneLogLevel::Warn ? "CTellane WARN. " : "CTellane ") + text);
    };
}
