// The right-click menu of a call or message row: which entries it keeps,
// what they read and which are grayed.
#pragma once

#include "call_records.h"
#include "sms_records.h"

#include <map>
#include <string>
#include <vector>

// Commands of the row menu.
enum RowMenuCommand {
    ID_MENU_DIAL = 32810,
    ID_MENU_SEND_SMS = 32811,
    ID_MENU_CALLMEMO_EDIT = 32812,
    ID_MENU_CALLMEMO_DELETE = 32813,
    ID_MENU_PROFILE = 32814,
    ID_MENU_ADD_FRIEND = 32815,
    ID_MENU_REUSE_SMS = 32837,
    ID_MENU_BLOCK = 32872,
    ID_MENU_THANK_SETTING = 32874,
    ID_MENU_THANK_FIRST = 32875,
    ID_MENU_CLASS_NONE = 32878,
    ID_MENU_CLASS_SETTING = 32887,
};

struct RowMenuItem {
    int nCommand = 0;    // 0: a separator
    std::string strText;
    bool bEnabled = true;
    bool bChecked = false;
    std::vector<RowMenuItem> submenu; // non-empty: a submenu titled strText
};

// thankSubjects: the subjects of the thank-you templates 0..2 ("" for none).
std::vector<RowMenuItem> BuildCallRowMenu(const CCallLogTbData &call, const std::map<int, std::string> &classNames,
                                          const std::vector<std::string> &thankSubjects);
std::vector<RowMenuItem> BuildSmsRowMenu(const CSmsLogTbData &sms, const std::vector<std::string> &thankSubjects);
