// What the main window does once the operator control's own information
// window has returned: which main caller number it stores, whether the
// earlier program's start-up shortcut goes, and whether the user is to log in
// again with his new password. No wx here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CUserPhone_Info_Data;

struct MyInfoReturnInput {
    int32_t nFlags = 0;              // ShowMyInfo's result
    std::string strEnvMainNum;       // the control's CONF/MAIN_NUM
    std::string strStoredMainCaller; // settings PHONE/CTC_MAIN_CALLERPHONE of the user
    std::string strAppRun;           // the control's app/app_run
    // The user's line of a number (its own or its operator number); null when
    // none is.
    std::function<const CUserPhone_Info_Data *(const std::string &)> lineOf;
};

struct MyInfoReturnPlan {
    // The account's main number as the user knows it: the line's own number
    // for an operator number; empty when the control has none.
    std::string strMainNumber;
    // Store strMainNumber as CTC_MAIN_CALLERPHONE and CTC_LAST_CALLERPHONE
    // (the dial pad then preselects it).
    bool bStoreMainCaller = false;
    bool bDeleteLegacyShortcut = false;
    // The password changed: log out and ask for a login with the new one.
    bool bPasswordChanged = false;
    bool operator==(const MyInfoReturnPlan &) const = default;
};

MyInfoReturnPlan PlanAfterMyInfo(const MyInfoReturnInput &input);
