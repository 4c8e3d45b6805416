// The prepared copy of a picture for a multimedia message: a JPEG in the
// user's "MMS" folder. Empty when the file cannot be read or written; the
// box that says why has then been shown through showBox.
#pragma once

#include <functional>
#include <string>

class CDailyLog;

std::string PrepareChatPicture(const std::string &strSource, const std::string &strUserDataFolder, CDailyLog &log,
                               const std::function<void(const std::string &)> &showBox);
