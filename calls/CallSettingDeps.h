// What the call-settings page needs of the program: the service (lines and
// the line-state request), the registered forwarding numbers with their
// store, the popups' normal-state button and the log.
#pragma once

#include <functional>
#include <string>

class CCallSettingNumbers;
class CDailyLog;
class CTellaneService;

struct CallSettingDeps {
    CTellaneService &service;
    CCallSettingNumbers &numbers;
    // Stores a slot's number with the user's data; false when it failed.
    std::function<bool(int slot, const std::string &digits)> storeNumber;
    // After a confirmed state other than 3 on the line.
    std::function<void(const std::string &line)> hideNormalStateButton;
    CDailyLog &log;
};
