// The prepared copy of a picture for a multimedia message: a JPEG in the
// user's "MMS" folder. Touches no window: it may run on a thread of its own.
#pragma once

#include "mms_picture.h"

#include <string>

class CDailyLog;

MmsPrepareResult PrepareChatPicture(const std::string &strSource, const std::string &strUserDataFolder,
                                    CDailyLog &log);
