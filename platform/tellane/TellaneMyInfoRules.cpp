/*
 * Judges what the user typed and which line states forward, with functions that keep no state; the
 * template check builds on the blank test and reports only the first problem it meets.
 */
#include "TellaneMyInfoRules.h"

#include "cp949.h"

#include <algorithm>
#include <cctype>

bool IsBlankText(std::string_view text)
{
    // Empty text counts as blank, since all_of holds over no characters; taking unsigned char
    // keeps bytes above 0x7F valid for isspace.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

ThankTemplateCheck CheckThankTemplate(const TellaneThankTemplate &t)
{
    const bool noSubject = IsBlankText(t.subject);
    const bool noBody = IsBlankText(t.body);
    if (noSubject && noBody)
        return ThankTemplateCheck::Unused;
    if (noSubject)
        return ThankTemplateCheck::SubjectMissing;
    if (noBody)
        return ThankTemplateCheck::BodyMissing;
    // Measured in code page 949 bytes, so 20 Korean syllables fill the 40-byte subject and still
    // pass.
    if (Cp949ByteLength(t.subject) > kTellaneThankSubjectMaxBytes)
        return ThankTemplateCheck::SubjectTooLong;
    if (Cp949ByteLength(t.body) > kTellaneThankBodyMaxBytes)
        return ThankTemplateCheck::BodyTooLong;
    return ThankTemplateCheck::Ok;
}

bool IsForwardPhoneAcceptable(std::string_view number)
{
    if (number.empty())
        return true;
    return number.size() >= kTellaneForwardPhoneMinDigits && number.size() <= kTellaneForwardPhoneMaxDigits &&
           std::all_of(number.begin(), number.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool LineStateForwards(int state)
{
    return state == 1 || state == 2;
}
