// The tree's context menu as data: which commands it holds, which are
// greyed, and the retitled texts, for the item that was right-clicked. The
// window builds its wxMenu from this and nothing else.
#pragma once

#include "address_records.h"

#include <string>
#include <vector>

namespace AbCmd {
inline constexpr int kGroupAdd = 32786;
inline constexpr int kGroupRename = 32787;
inline constexpr int kGroupDel = 32788;
inline constexpr int kAddressNew = 32789;
inline constexpr int kCall = 32790;
inline constexpr int kSms = 32791;
inline constexpr int kAddressView = 32793;
inline constexpr int kAddressDel = 32794;
inline constexpr int kGroupCopy = 32797;
inline constexpr int kGroupMove = 32798;
inline constexpr int kEntryCopy = 32801;
inline constexpr int kEntryMove = 32802;
inline constexpr int kReSync = 32838;
inline constexpr int kReGet = 32840;
inline constexpr int kPriorityMobile = 32846;
inline constexpr int kPriorityOffice = 32847;
inline constexpr int kPriorityFax = 32850;
inline constexpr int kPriorityHome = 32851;
inline constexpr int kBackupNow = 32867;
} // namespace AbCmd

struct AbMenuItem {
    enum class Kind { Command, Separator, Submenu };
    Kind kind = Kind::Command;
    int nCommand = 0; // commands only
    std::string strText;
    bool bEnabled = true;
    std::vector<AbMenuItem> submenu;
};

struct AbMenuContext {
    const CAddressbookTree_Item_Data *pItem = nullptr;
    int nMode = 1;                 // 1 normal, 2 search
    bool bNoVersionServer = false; // the main window runs without one
    std::string strCallerPhone;    // the dial pad's caller number (digits)
};

// Empty when no menu is shown.
std::vector<AbMenuItem> BuildTreeMenu(const AbMenuContext &ctx);

// The two-item menu of the group selection dialog ("그룹 추가", "그룹명
// 변경" greyed on a book root); empty when none is offered.
std::vector<AbMenuItem> BuildGroupDialogMenu(const CAddressbookTree_Item_Data *pItem);

// A menu item by its command, anywhere in the menu; null when absent.
const AbMenuItem *FindMenuItem(const std::vector<AbMenuItem> &menu, int nCommand);
