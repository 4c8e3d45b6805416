/*
 * Assembles menus as plain values: a full template is built first, then entries are greyed,
 * retitled or removed according to the clicked item's kind, book and number. Groups and entries
 * have separate templates, and the group selection dialog reuses the head of the group one. Edits
 * address items by position, so the templates' order and the indexes used on them must change
 * together.
 */
#include "addressbook_menu_rules.h"
#include "bidi_isolate.h"

#include "cp949.h"
#include "phone_priority.h"
#include "text_util.h"

#include <algorithm>

namespace {

AbMenuItem Cmd(int nCommand, std::string strText)
{
    AbMenuItem item;
    item.nCommand = nCommand;
    item.strText = std::move(strText);
    return item;
}

AbMenuItem Separator()
{
    // The command number stays 0, as it does for submenus, so removal or lookup by a real command
    // never hits one.
    AbMenuItem item;
    item.kind = AbMenuItem::Kind::Separator;
    return item;
}

AbMenuItem Submenu(std::string strText, std::vector<AbMenuItem> items)
{
    AbMenuItem item;
    item.kind = AbMenuItem::Kind::Submenu;
    item.strText = std::move(strText);
    item.submenu = std::move(items);
    return item;
}

// The designed menu formats retitled texts into 99 bytes.
std::string Retitle(const std::string &text)
{
    return Cp949Cut(text, 99);
}

// The order here is mirrored by the kPos values below; an item added, dropped or moved needs the
// same change there, or the wrong items get greyed.
std::vector<AbMenuItem> GroupPopup()
{
    return {Cmd(AbCmd::kGroupAdd, "그룹 추가"),
            Cmd(AbCmd::kGroupRename, "그룹명 변경"),
            Cmd(AbCmd::kGroupDel, "그룹 삭제"),
            Separator(),
            Cmd(AbCmd::kAddressNew, "친구 추가"),
            Submenu("전화번호 표시 우선순위",
                    {Cmd(AbCmd::kPriorityMobile, "휴대폰"), Cmd(AbCmd::kPriorityOffice, "사무실"),
                     Cmd(AbCmd::kPriorityHome, "집"), Cmd(AbCmd::kPriorityFax, "팩스")}),
            Separator(),
            Submenu("주소록 복사/이동", {Cmd(AbCmd::kGroupCopy, "복사하기"), Cmd(AbCmd::kGroupMove, "이동하기")}),
            Cmd(AbCmd::kReGet, "공유/사내주소록 새로고침"),
            Cmd(AbCmd::kReSync, "공유/사내주소록 다시 내려받기"),
            Cmd(AbCmd::kBackupNow, "개인주소록, 개인통화메모, TODO메모 데이터를 서버에 저장하기")};
}

void Enable(std::vector<AbMenuItem> &menu, int nPosition, bool bEnabled)
{
    menu[static_cast<size_t>(nPosition)].bEnabled = bEnabled;
}

void Remove(std::vector<AbMenuItem> &menu, int nCommand)
{
    // Looks at the top level only; commands inside submenus are not reached.
    std::erase_if(menu, [nCommand](const AbMenuItem &item) { return item.nCommand == nCommand; });
}

// Positions of the group popup.
enum { kPosAdd, kPosRename, kPosDel, kPosSep1, kPosNew, kPosPriority, kPosSep2, kPosCopyMove, kPosReGet, kPosReSync,
       kPosBackup };

std::vector<AbMenuItem> GroupMenu(const AbMenuContext &ctx)
{
    const CAddressbookTree_Item_Data &item = *ctx.pItem;
    std::vector<AbMenuItem> menu = GroupPopup();
    // The three server commands start greyed, and only a book root (item number 0) can turn them
    // on again.
    Enable(menu, kPosReGet, false);
    Enable(menu, kPosReSync, false);
    Enable(menu, kPosBackup, false);
    if (item.m_llItemNo == 0) {
        // A root cannot be renamed, deleted, copied or moved. Adding and the phone priority come
        // back just below for the personal and shared books, while the company book keeps all six
        // greyed.
        for (int pos : {kPosAdd, kPosRename, kPosDel, kPosNew, kPosPriority, kPosCopyMove})
            Enable(menu, pos, false);
        if (item.m_nAgType != 3) {
            for (int pos : {kPosAdd, kPosNew, kPosPriority})
                Enable(menu, pos, true);
        }
        // Also set for the personal root, where it has no effect because the item is removed at
        // the end.
        Enable(menu, kPosReGet, true);
        if (item.m_nAgType == 1 && !ctx.bNoVersionServer)
            Enable(menu, kPosBackup, true);
        if (item.m_nAgType == 2 || item.m_nAgType == 3) {
            Enable(menu, kPosReSync, true);
            const std::string book = item.m_nAgType == 2 ? "공유주소록" : "사내주소록";
            menu[kPosReGet].strText = Retitle(book + " 새로고침");
            menu[kPosReSync].strText = Retitle(book + " 다시 내려받기");
        }
    } else {
        // Groups inside the company book get no menu at all; an empty list means none is shown.
        if (item.m_nAgType == 3)
            return {};
        if (ctx.nMode == 2) {
            Enable(menu, kPosDel, false);
            Enable(menu, kPosCopyMove, false);
        }
    }
    // Removal comes last because it shifts the positions after it, and the kPos values hold only
    // for the full list of 11. The personal book ends with 9 items, the others with 10.
    if (item.m_nAgType == 1) {
        Remove(menu, AbCmd::kReGet);
        Remove(menu, AbCmd::kReSync);
    } else {
        Remove(menu, AbCmd::kBackupNow);
    }
    return menu;
}

std::vector<AbMenuItem> EntryMenu(const AbMenuContext &ctx)
{
    const CAddressbookTree_Item_Data &item = *ctx.pItem;
    std::vector<AbMenuItem> menu = {
        Cmd(AbCmd::kCall, Retitle(FormatPhoneNumber(ctx.strCallerPhone) + " 번에서 전화걸기")),
        Cmd(AbCmd::kSms, "문자 보내기"),
        Separator(),
        Cmd(AbCmd::kAddressView, "프로필 보기/수정"),
        Cmd(AbCmd::kAddressDel, "친구 삭제"),
        Separator(),
        Submenu("주소록 복사/이동", {Cmd(AbCmd::kEntryCopy, "복사하기"), Cmd(AbCmd::kEntryMove, "이동하기")})};
    // Only a stored entry (kind 2 with a number) is named in the text; otherwise the plain wording
    // stays. Index 1 is the message command of the list above.
    if (item.m_nItemKind == 2 && item.m_llItemNo != 0) {
        menu[1].strText = Retitle(IsolateDirection(item.m_strItemName) + "(" + FormatPhoneNumber(GetPriorityPhone(item)) +
                                  ") 님에게 문자 보내기");
    }
    // Company entries can be called, messaged and viewed, but not deleted, copied or moved. The
    // submenu's children are greyed too, so a lookup by command also finds them disabled.
    if (item.m_nAgType == 3) {
        menu[4].bEnabled = false;
        menu[6].bEnabled = false;
        for (AbMenuItem &sub : menu[6].submenu)
            sub.bEnabled = false;
    }
    return menu;
}

} // namespace

std::vector<AbMenuItem> BuildTreeMenu(const AbMenuContext &ctx)
{
    if (!ctx.pItem)
        return {};
    // Every kind other than 1 is treated as an entry.
    return ctx.pItem->m_nItemKind == 1 ? GroupMenu(ctx) : EntryMenu(ctx);
}

std::vector<AbMenuItem> BuildGroupDialogMenu(const CAddressbookTree_Item_Data *pItem)
{
    if (!pItem || pItem->m_nItemKind != 1 || (pItem->m_nAgType != 1 && pItem->m_nAgType != 2))
        return {};
    std::vector<AbMenuItem> menu = GroupPopup();
    // Keeps the template's first two items, add and rename, so these must stay at its head.
    menu.resize(2);
    if (pItem->m_llItemNo == 0)
        menu[1].bEnabled = false;
    return menu;
}

const AbMenuItem *FindMenuItem(const std::vector<AbMenuItem> &menu, int nCommand)
{
    for (const AbMenuItem &item : menu) {
        // The kind test keeps a search for 0 from matching separators and submenus. The search
        // goes depth first, and the result points into the caller's menu, so it is valid only
        // while that menu lives unchanged.
        if (item.nCommand == nCommand && item.kind == AbMenuItem::Kind::Command)
            return &item;
        if (const AbMenuItem *pSub = FindMenuItem(item.submenu, nCommand))
            return pSub;
    }
    return nullptr;
}
