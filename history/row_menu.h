// The right-click menu of a call or message row: which entries it keeps,
// what they read and which are grayed.
#pragma once

#include "call_records.h"
#include "sms_records.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IHistoryHost;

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

// What the commands both menus have act on: the other party's number, the
// row's label for a message to it and its address-book entry.
struct RowMenuTarget {
    std::string strPeer;
    std::string strLabel;
    int nAgType = 0;
    int64_t llArNo = 0;
};

// Runs a command both menus have (dial, message, thank-you messages and
// their setting, profile, friend, block) through the host; false for any
// other command, which the row's own list runs.
bool RunCommonRowCommand(IHistoryHost &host, int nCommand, const RowMenuTarget &target);
