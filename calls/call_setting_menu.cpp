/*
 * Builds the state menu of one line, turns a chosen command back into a state and a number to
 * send, and words the captions and messages around it. BuildCallSettingMenu gives sub-menu ids by
 * a target's position, and DecodeCallSettingCommand reads that position back from the id. The
 * decoder must therefore receive the target list the menu was built with, in the same order.
 */
#include "call_setting_menu.h"

#include "daily_log.h"
#include "text_util.h"

#include <algorithm>

namespace {

// Wider than the ids the menu hands out, which end at 32845.
constexpr unsigned kCallSettingCmdLast = 33000;

} // namespace

CallSettingMenu BuildCallSettingMenu(const std::string &lineForward, int lineState,
                                     const RegisteredForwardNumbers &registered)
{
    CallSettingMenu menu;
    // Numbers are compared as digits, so the same number written in two forms counts once in the
    // duplicate test below.
    const std::string own = GetDigitsOnly(lineForward);
    if (!own.empty())
        menu.targets.push_back(own);
    for (const std::string &number : registered) {
        const std::string digits = GetDigitsOnly(number);
        // Empty slots and duplicates, including the line's own target, are dropped here and use up
        // no sub-menu id.
        if (digits.empty() || std::find(menu.targets.begin(), menu.targets.end(), digits) != menu.targets.end())
            continue;
        // The line's target plus ten registered numbers would be eleven;
        // the eleventh would take the first id of the next range.
        if (static_cast<int>(menu.targets.size()) >= kCallSettingMaxTargets)
            break;
        menu.targets.push_back(digits);
    }

    const std::string suffix = own.empty() ? "(미지정)" : "(" + FormatPhoneNumber(own) + ")";
    // With a target of its own, the line needs a sub-menu only once there is a second number to
    // choose from. Without one, a single registered number already opens the sub-menu, because the
    // item's caption says no target is set.
    const bool subMenus = own.empty() ? !menu.targets.empty() : menu.targets.size() > 1;
    auto forwardItem = [&](const char *text, unsigned plainId, unsigned subFirst, int subState) {
        CallSettingMenuItem item{text + suffix, plainId, lineState == subState, {}};
        if (!subMenus)
            return item;
        // Id 0 marks the item as an opener, and target k takes subFirst + k: the third forwarding
        // target gets 32826 + 2 = 32828. A sub-item is checked only when both the state and the
        // line's own number match.
        item.id = 0;
        for (std::size_t k = 0; k < menu.targets.size(); ++k)
            item.sub.push_back({FormatPhoneNumber(menu.targets[k]), subFirst + static_cast<unsigned>(k),
                                lineState == subState && menu.targets[k] == own, {}});
        return item;
    };
    menu.items.push_back({"정상통화", kCallSettingCmdFirst, lineState == 0, {}});
    menu.items.push_back(forwardItem("착신전환", kCallSettingCmdFirst + 1, kCallSettingCmdForwardFirst, 1));
    menu.items.push_back(forwardItem("부재중 착전", kCallSettingCmdFirst + 2, kCallSettingCmdUnansweredFirst, 2));
    menu.items.push_back({"부재중 멘트", kCallSettingCmdFirst + 3, lineState == 3, {}});
    // Id offsets and state numbers part here: the item at offset 4 stands for state 5.
    menu.items.push_back({"부재중 AI메모", kCallSettingCmdFirst + 4, lineState == 5, {}});
    return menu;
}

std::optional<CallSettingChoice> DecodeCallSettingCommand(unsigned id, const std::vector<std::string> &targets,
                                                          const std::string &lineForward)
{
    if (id < kCallSettingCmdFirst || id > kCallSettingCmdLast)
        return std::nullopt;
    const unsigned offset = id - kCallSettingCmdFirst;
    CallSettingChoice choice;
    // The plain forwarding items carry no position, so they mean the first target. Their offset
    // equals the state, 1 or 2.
    if (offset == 1 || offset == 2) {
        choice.state = static_cast<int>(offset);
        choice.targetIndex = 0;
    } else if (offset == 3) {
        choice.state = 3;
    } else if (offset == 4) {
        choice.action = CallSettingAction::AiMemo;
        return choice;
    } else if (offset >= 10 && offset <= 29) {
        // Offsets 10 to 19 are the forwarding sub-menu and 20 to 29 the unanswered one. Id 32838
        // has offset 22, which gives state 2 and target index 2.
        choice.state = offset < 20 ? 1 : 2;
        choice.targetIndex = static_cast<int>(offset % 10);
    }
    // The index is still -1 for a state that needs no target; the line's present number goes along
    // as it was passed in.
    if (choice.targetIndex < 0) {
        choice.forward = lineForward;
        return choice;
    }
    // Reached when the list is empty, as with a plain forwarding item of a line without any
    // target, or shorter than the chosen position.
    if (choice.targetIndex >= static_cast<int>(targets.size())) {
        choice.action = CallSettingAction::NoTarget;
        return choice;
    }
    choice.forward = targets[static_cast<std::size_t>(choice.targetIndex)];
    return choice;
}

std::string CallSettingStateCaption(int state, const std::string &forward)
{
    switch (state) {
    case 0:
        return "정상통화";
    case 1:
        return "착신전환(" + FormatPhoneNumber(forward) + ")";
    case 2:
        return "부재중 착전(" + FormatPhoneNumber(forward) + ")";
    case 3:
        return "부재중 멘트";
    case 5:
        return "부재중 AI메모";
    // Any other state, 4 among them, gets an empty caption.
    default:
        return "";
    }
}

std::string CallSettingAiMemoText()
{
    return "'부재중 AI메모'는\n\n설정 화면의 '통화설정'-'통화상태설정'에서 변경해주시기 바랍니다.";
}

std::string CallSettingNoTargetText(const std::string &lineDisplay)
{
    return StringFormat("%s 전화번호의 등록된 착신전환 전화번호가 없습니다.\n\n설정 화면의 '통화설정'에서 착신전환 "
                        "전화번호를 지정하십시오.",
                        lineDisplay.c_str());
}

std::string CallSettingFailureText(const std::string &lineDisplay, int nRet, int nDetail)
{
    std::string text =
        StringFormat("%s 전화의 통화상태 설정에 실패했습니다.\n\n에러번호 = %d (%d)\n", lineDisplay.c_str(), nRet, nDetail);
    // The detail code alone picks the added reason; nRet is just printed. An unlisted detail
    // leaves the message with its two numbers.
    switch (nDetail) {
    case 0:
        return text + "기타 오류.";
    case 1600:
        return text + "네트웍 요청 에러. (인터넷 접속 가능 여부 확인 필요)";
    case 1601:
        return text + "네트웍 요청 에러.";
    case 4002:
        return text + "사용가능 회선이 아님.";
    case 4110:
        return text + "통화상태 변경권한 없음.";
    case 4111:
        return text + "통화 설정값이 잘못됨.";
    default:
        return text;
    }
}

std::string CallSettingMismatchText(const std::string &lineDisplay, int requestedState, bool stateDiffers)
{
    const char *mismatch = "(통화설정 요청에 성공했으나 설정 정보와 조회한 정보가 불일치함)\n\n";
    // Tested first, because the requested state matters only when the state itself differs; a
    // differing target has its own message.
    if (!stateDiffers)
        return StringFormat("%s 전화의 착신전환 전화번호 변경에 실패했습니다.\n%s설정 -> 통화설정 화면에서 현재 "
                            "통화설정 상태와 착신전환 전화번호를 확인하십시오.",
                            lineDisplay.c_str(), mismatch);
    if (requestedState == 3)
        return StringFormat("%s 전화의 통화상태 설정에 실패했습니다.\n%s'부재중 멘트' 설정이 되지 않을 경우, 설정 -> "
                            "통화설정 -> 안내멘트설정 화면에서 기본 정보를 입력한 후에 다시 설정 해 보십시오.",
                            lineDisplay.c_str(), mismatch);
    return StringFormat("%s 전화의 통화상태 설정에 실패했습니다.\n%s설정 -> 통화설정 화면에서 현재 통화설정 상태를 "
                        "확인하십시오.",
                        lineDisplay.c_str(), mismatch);
}
