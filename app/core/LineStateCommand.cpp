/*
 * Splits a line-state menu id into line and state, and builds the Korean messages for requests
 * that cannot be made, are refused or do not take effect. Nothing is sent or stored here; the
 * functions depend only on their arguments.
 */
#include "LineStateCommand.h"

namespace {

constexpr unsigned kStatesPerLine = 4;

} // namespace

std::optional<LineStateCommand> DecodeLineStateCommand(unsigned id)
{
    // This test must come before the subtraction, which is unsigned and would wrap to a huge
    // offset for a smaller id.
    if (id < kLineStateCommandFirst || id > kLineStateCommandLast)
        return std::nullopt;
    // Id 32822 gives offset 6, so line index 1 and state 2. The last id, 33000, gives index 46
    // with state 0. The index is not compared with the number of lines the user has.
    const unsigned offset = id - kLineStateCommandFirst;
    return LineStateCommand{static_cast<int>(offset / kStatesPerLine), static_cast<int>(offset % kStatesPerLine)};
}

bool LineStateNeedsForwardNumber(int nState)
{
    return nState == 1 || nState == 2;
}

#include "daily_log.h"

std::string LineStateForwardNumberText(const std::string &strLineDisplay, const std::string &strForwardPhone)
{
    // Any non-empty number gets the length message, so call this only after the number was found
    // missing or too short.
    if (strForwardPhone.empty())
        return StringFormat("%s 전화번호의 착신전환 전화번호가 지정되지 않았습니다.\n\n통화설정 화면에서 착신전환 "
                            "전화번호를 지정하십시오.",
                            strLineDisplay.c_str());
    return StringFormat("%s 전화번호의 착신전환 전화번호의 자릿수(8자 이상)가 맞지 않습니다.\n착신전환 전화번호 = %s",
                        strLineDisplay.c_str(), strForwardPhone.c_str());
}

std::string LineStateFailureText(const std::string &strLineDisplay, int nRet, int nDetail)
{
    std::string text = StringFormat("%s 전화의 통화상태 설정에 실패했습니다.\n\n에러번호 = %d (%d)\n",
                                    strLineDisplay.c_str(), nRet, nDetail);
    switch (nDetail) {
    case 0:
        text += "기타 오류.";
        break;
    case 1600:
        text += "네트웍 요청 에러. (인터넷 접속 가능 여부 확인 필요)";
        break;
    case 1601:
        text += "네트웍 요청 에러.";
        break;
    case 4002:
        text += "사용가능 회선이 아님.";
        break;
    case 4110:
        text += "통화 상태 변경 권한 없음.";
        break;
    case 4111:
        text += "통화 설정값이 잘못됨.";
        break;
    // An unknown detail adds no explanation; the text still carries both codes.
    default:
        break;
    }
    return text;
}

std::string LineStateMismatchText(const std::string &strLineDisplay, int nState)
{
    const char *head = "%s 전화의 통화상태 설정에 실패했습니다.\n(통화설정 요청에 성공했으나 설정 정보와 조회한 "
                       "정보가 불일치함)\n\n";
    std::string text = StringFormat(head, strLineDisplay.c_str());
    // State 3 has its own advice because the announcement may lack its basic information; the
    // other states point to the general call settings.
    if (nState == 3)
        text += "'부재중 멘트' 설정이 되지 않을 경우, 설정 -> 통화설정 -> 안내멘트설정 화면에서 기본 정보를 입력한 "
                "후에 다시 설정 해 보십시오.";
    else
        text += "설정 -> 통화설정 화면에서 현재 통화설정 상태를 확인하십시오.";
    return text;
}
