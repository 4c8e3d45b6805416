// Routes what the operator control's stand-in reports (unusable answers,
// dropped events, a lost link) into the program's daily log. The stand-in
// calls it from its event thread too; CDailyLog::Write is safe for that.
#pragma once

#include "TellaneLog.h"

class CDailyLog;

// log must outlive every client made with the result.
TellaneLogFn TellaneLogToDailyLog(CDailyLog &log);
