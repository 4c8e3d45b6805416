/*
 * Turns the text of a box into a verdict, the digits to store and any message, testing in a fixed
 * order: unchanged, emptied, prefix, then length.
 */
#include "forward_number_check.h"

#include "text_util.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 25> kAllowedPrefixes{
    "010", "011", "012", "016", "017", "018", "019", "02",  "031", "032", "033", "041", "042",
    "043", "044", "051", "052", "053", "054", "055", "061", "062", "063", "064", "070",
};
constexpr std::size_t kMinDigits = 9;
constexpr std::size_t kMaxDigits = 11;

bool HasAllowedPrefix(const std::string &digits)
{
    for (std::string_view prefix : kAllowedPrefixes)
        if (digits.starts_with(prefix))
            return true;
    return false;
}

std::string PrefixMessage()
{
    std::string text = "착신전환 전화번호가 올바르지 않습니다.\n저장할 전화번호는 아래 번호들로 시작되어야 합니다.\n\n";
    for (std::size_t i = 0; i < kAllowedPrefixes.size(); ++i)
        text += (i ? ", " : "") + std::string(kAllowedPrefixes[i]);
    return text;
}

} // namespace

ForwardNumberCheck CheckForwardNumber(const std::string &boxText, const std::string &stored)
{
    ForwardNumberCheck check;
    check.digits = GetDigitsOnly(boxText);
    // Without the non-empty test, an empty box over an empty slot would come out as Unchanged
    // instead of Store.
    if (!check.digits.empty() && check.digits == stored) {
        check.verdict = ForwardNumberVerdict::Unchanged;
        return check;
    }
    // Tests the raw text, not the digits: text without a single digit is refused for its prefix
    // rather than clearing the slot. The verdict is still the default Store here.
    if (boxText.empty())
        return check;
    check.verdict = ForwardNumberVerdict::Refused;
    if (!HasAllowedPrefix(check.digits)) {
        check.message = PrefixMessage();
        return check;
    }
    // Ten digits such as 0212345678 pass. Eight get the extra hint about clearing the box, twelve
    // just the length message.
    if (check.digits.size() < kMinDigits || check.digits.size() > kMaxDigits) {
        check.message = "착신전환 전화번호는 9 ~ 11자 사이로 입력되어야 합니다.";
        if (check.digits.size() < kMinDigits)
            check.message += "\n번호 저장을 원하지 않는 경우, 모두 지운 후에 '저장' 하십시오.";
        return check;
    }
    check.verdict = ForwardNumberVerdict::Store;
    return check;
}
