/*
 * Builds the entries of a call row's and a message row's menu as plain data, and carries out the
 * commands the two menus share. The record's memo and address-book numbers decide which entries
 * are gray and whether the memo entry offers to add or to edit. RunCommonRowCommand takes a
 * command number back and turns it into one host call with the target's data.
 */
#include "row_menu.h"

#include "IHistoryHost.h"

namespace {

RowMenuItem Item(int nCommand, const char *text, bool bEnabled = true)
{
    return RowMenuItem{nCommand, text, bEnabled, false, {}};
}

RowMenuItem Separator()
{
    return RowMenuItem{};
}

// Gives three template entries however many subjects come in: with one subject, the second and
// third read "없음" and are gray. An entry's place is its template index, so empty ones are kept
// rather than left out.
RowMenuItem ThankSubmenu(const std::vector<std::string> &thankSubjects)
{
    RowMenuItem sub{0, "땡큐 문자 보내기", true, false, {}};
    for (int i = 0; i < 3; ++i) {
        const std::string subject = i < static_cast<int>(thankSubjects.size()) ? thankSubjects[i] : std::string();
        sub.submenu.push_back(RowMenuItem{ID_MENU_THANK_FIRST + i, subject.empty() ? "없음" : subject,
                                          !subject.empty(), false, {}});
    }
    sub.submenu.push_back(Separator());
    sub.submenu.push_back(Item(ID_MENU_THANK_SETTING, "땡큐 문자 설정"));
    return sub;
}

} // namespace

std::vector<RowMenuItem> BuildCallRowMenu(const CCallLogTbData &call, const std::map<int, std::string> &classNames,
                                          const std::vector<std::string> &thankSubjects)
{
    RowMenuItem classes{0, "통화 구분 선택", true, false, {}};
    for (const auto &[nClass, name] : classNames) {
        // Classes 1 to 8 take the numbers 32879 to 32886. A class 9 would land on 32887, which is
        // ID_MENU_CLASS_SETTING.
        if (nClass >= 1 && nClass <= 8)
            classes.submenu.push_back(
                RowMenuItem{ID_MENU_CLASS_NONE + nClass, name, true, nClass == call.m_nClass, {}});
    }
    // These fixed entries also keep the submenu from being empty when no class passes; with
    // command 0 and no submenu the item would count as a separator.
    classes.submenu.push_back(Item(ID_MENU_CLASS_NONE, "선택 안함"));
    classes.submenu.push_back(Separator());
    classes.submenu.push_back(Item(ID_MENU_CLASS_SETTING, "통화 구분 설정"));

    const bool bHasMemo = call.m_llCallMemoNo > 0;
    // Profile and add friend are opposites on this flag, so exactly one of them is enabled.
    const bool bHasEntry = call.m_llArNo != 0;
    return {classes,
            Separator(),
            Item(ID_MENU_DIAL, "전화걸기"),
            Item(ID_MENU_SEND_SMS, "문자 보내기"),
            ThankSubmenu(thankSubjects),
            Separator(),
            Item(ID_MENU_CALLMEMO_EDIT, bHasMemo ? "통화메모 수정" : "통화메모 등록"),
            Item(ID_MENU_CALLMEMO_DELETE, "통화메모 삭제", bHasMemo),
            Separator(),
            Item(ID_MENU_PROFILE, "프로필 보기/수정", bHasEntry),
            Item(ID_MENU_ADD_FRIEND, "친구 추가", !bHasEntry),
            Separator(),
            Item(ID_MENU_BLOCK, "통화/문자 수신 차단")};
}

std::vector<RowMenuItem> BuildSmsRowMenu(const CSmsLogTbData &sms, const std::vector<std::string> &thankSubjects)
{
    const bool bHasEntry = sms.m_llArNo != 0;
    return {Item(ID_MENU_DIAL, "전화걸기"),
            Item(ID_MENU_SEND_SMS, "문자 보내기"),
            Item(ID_MENU_REUSE_SMS, "문자 내용 전달하기"),
            ThankSubmenu(thankSubjects),
            Separator(),
            Item(ID_MENU_PROFILE, "프로필 보기/수정", bHasEntry),
            Item(ID_MENU_ADD_FRIEND, "친구 추가", !bHasEntry),
            Separator(),
            Item(ID_MENU_BLOCK, "통화/문자 수신 차단")};
}

bool RunCommonRowCommand(IHistoryHost &host, int nCommand, const RowMenuTarget &target)
{
    // Covers 32875 to 32877, handed on as template index 0 to 2. The upper bound is exclusive
    // because 32878 is already ID_MENU_CLASS_NONE.
    if (nCommand >= ID_MENU_THANK_FIRST && nCommand < ID_MENU_THANK_FIRST + 3) {
        host.SendThankSms(nCommand - ID_MENU_THANK_FIRST, target.strPeer);
        return true;
    }
    switch (nCommand) {
    case ID_MENU_DIAL:
        host.Dial(target.strPeer);
        return true;
    case ID_MENU_SEND_SMS:
        host.SendSms(target.strLabel, target.strPeer);
        return true;
    case ID_MENU_PROFILE:
        host.OpenProfile(target.nAgType, target.llArNo);
        return true;
    case ID_MENU_ADD_FRIEND:
        host.AddFriend(target.strPeer);
        return true;
    case ID_MENU_BLOCK:
        host.BlockNumber(target.strPeer);
        return true;
    case ID_MENU_THANK_SETTING:
        host.ThankSmsSetting();
        return true;
    default:
        return false;
    }
}
