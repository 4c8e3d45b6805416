/*
 * Keeps the number box as one formatted string and takes its digits back out whenever a key, an
 * erase or a comparison needs them, so there is no second copy of the number to hold in step. The
 * other functions keep no state: they judge a call's two numbers and build the caller list from
 * what is passed in.
 */
#include "dial_pad.h"

#include "address_phone.h"
#include "address_records.h"
#include "text_util.h"

#include <algorithm>

namespace {

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Past this check a non-blank character exists, so find_last_not_of below must find one.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string CDialNumber::Digits() const
{
    return GetDigitsOnly(m_strText);
}

void CDialNumber::AppendDialNumber(const std::string &strKey)
{
    // A star or hash shows only as the last character: the next key drops it.
    m_strText = FormatPhoneNumber(GetDigitsOnly(m_strText) + strKey);
}

void CDialNumber::ClearDialNumber(const std::string &strNumber)
{
    // Compared as digits, so punctuation makes no difference; a different, non-empty number leaves
    // the box alone.
    const std::string digits = GetDigitsOnly(strNumber);
    if (digits.empty() || digits == Digits())
        m_strText.clear();
}

void CDialNumber::EraseLast()
{
    std::string digits = Digits();
    // The last digit and an empty box both end in clear(), since pop_back on an empty string is
    // undefined.
    if (digits.size() > 1)
        digits.pop_back();
    else
        digits.clear();
    m_strText = FormatPhoneNumber(digits);
}

void CDialNumber::SetNumber(const std::string &strNumber)
{
    m_strText = FormatPhoneNumber(GetDigitsOnly(strNumber));
}

std::string CheckDial(const std::string &strCallerDigits, const std::string &strCalleeDigits)
{
    if (strCallerDigits.empty())
        return kDialNoCallerText;
    if (strCalleeDigits.size() < static_cast<std::size_t>(kDialMinCalleeDigits))
        return kDialShortCalleeText;
    return "";
}

CallerCombo BuildCallerCombo(const std::vector<DialLine> &lines, const std::string &strStored,
                             const std::string &strMainNum)
{
    std::string preferred = Trim(strStored);
    if (preferred.empty()) {
        preferred = Trim(strMainNum);
        if (preferred == "(null)")
            preferred.clear();
    }
    // Third choice, after the stored number and the control's: the first line flagged as main.
    if (preferred.empty()) {
        const auto main = std::find_if(lines.begin(), lines.end(),
                                       [](const DialLine &l) { return l.nIsMainCallerPhone == 1; });
        if (main != lines.end())
            preferred = main->strUserPhone;
    }
    CallerCombo combo;
    int remembered = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        combo.items.push_back(FormatPhoneNumber(lines[i].strUserPhone));
        // Exact text comparison against either number of the line. A later match overwrites an
        // earlier one: with matches at 1 and 2, 2 is selected. No match leaves 0, the first line.
        if (!preferred.empty() && (lines[i].strUserPhone == preferred || lines[i].strHVPhone == preferred))
            remembered = static_cast<int>(i);
    }
    combo.nSelected = combo.items.empty() ? -1 : remembered;
    return combo;
}

std::string PreferredNumberOf(const CAddressbookTree_Item_Data &item)
{
    return AddressPhoneOf(item, item.m_nPhonePriority);
}
