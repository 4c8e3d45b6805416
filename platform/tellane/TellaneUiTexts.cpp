/*
 * Turns a login result code or a window kind into fixed Korean text for the user. Both lookups
 * depend on nothing but their argument and keep no state. Refusal texts sit in a table searched by
 * code, window texts in a switch, and each answer is a fresh copy the caller owns.
 */
#include "TellaneUiTexts.h"

namespace {

struct Refusal {
    int32_t result;
    const char *text;
};
// The service's refusals that the program answers with its login window
// alone: the account's state or a wrong password.
constexpr Refusal kRefusals[] = {
    {403, "이용이 일시 정지된 계정입니다.\n고객센터로 문의해 주십시오."},
    {404, "서비스를 해지한 계정입니다.\n다시 이용하시려면 회원 가입을 해 주십시오."},
    {405, "가입 승인을 기다리는 계정입니다.\n승인이 끝난 뒤 로그인해 주십시오."},
    {408, "오랫동안 이용하지 않아 휴면 상태가 된 계정입니다.\n고객센터로 문의해 주십시오."},
    {409, "요금이 미납되어 이용이 정지된 계정입니다.\n미납 요금을 납부한 뒤 로그인해 주십시오."},
    {410, "계약 기간이 끝난 계정입니다.\n고객센터로 문의해 주십시오."},
    {413, "비밀번호가 맞지 않습니다.\n5회 연속 틀리면 로그인이 제한됩니다."},
    {419, "비밀번호 사용 기간이 지났습니다.\n비밀번호 찾기로 새 비밀번호를 받아 주십시오."},
    {420, "운영자가 비밀번호를 초기화했습니다.\n비밀번호 찾기로 새 비밀번호를 받아 주십시오."},
    {423, "운영자가 잠근 계정입니다.\n고객센터로 문의해 주십시오."},
};

} // namespace

std::optional<std::string> LoginRefusalText(int32_t result)
{
    // A linear search is enough for so short a table; codes are unique, so the order of rows does
    // not matter.
    for (const Refusal &r : kRefusals)
        if (r.result == result)
            return std::string(r.text);
    // Success lands here too: 200 and 411 have no row.
    return std::nullopt;
}

TellaneWindowText WindowText(ITellaneUi::Window window)
{
    switch (window) {
    case ITellaneUi::Window::UserJoin:
        return {"회원 가입", "HV 누리벨 Plus 회원 가입",
                "회원 가입은 서비스 운영사에서 신청서를 받아 처리합니다.\n"
                "운영사 고객센터에 전화하시거나 운영사 홈페이지에서 신청해 주십시오.\n\n"
                "가입이 끝나면 받으신 아이디와 비밀번호로 로그인할 수 있습니다."};
    case ITellaneUi::Window::FindPassword:
        return {"비밀번호 찾기", "비밀번호를 잊으셨나요?",
                "본인 확인을 거쳐 운영사가 임시 비밀번호를 알려 드립니다.\n"
                "운영사 고객센터로 전화해 주십시오.\n\n"
                "임시 비밀번호로 로그인하면 새 비밀번호를 정하게 됩니다."};
    case ITellaneUi::Window::LineJoin:
        return {"회선청약", "새 회선 신청",
                "전화 회선의 추가·변경 신청은 서비스 운영사에서 받습니다.\n"
                "운영사 고객센터로 전화해 주십시오.\n\n"
                "신청한 회선은 개통 후 다음 로그인부터 프로그램에 나타납니다."};
    }
    // A window value without a case above yields three empty strings.
    return {};
}
