/*
 * Converts address-book records between the operator control's items and the local structures.
 * Incoming items become entries and groups, with texts trimmed or reduced to digits where the
 * local store needs it, and an entry becomes the field set of a request on the way out. Two number
 * readers serve different needs: one refuses anything but a whole number, the other takes what
 * leading digits it finds.
 */
#include "AddressbookRecords.h"

#include "text_util.h"

#include <cctype>
#include <charconv>

int LocalBookKind(int nAgType)
{
    return nAgType == 6 ? 1 : nAgType;
}

std::optional<int64_t> ParseRecordNo(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    const char *begin = text.data();
    const char *end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars stops at the first character it cannot use, so "12a" or "12 " leaves ptr short of
    // end and is refused. It accepts no leading blank or plus sign either.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

int64_t ReadNewNumber(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    // The sign is skipped by hand because from_chars refuses a plus. "  -42abc" is read as 42 and
    // then negated to -42.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int64_t value = 0;
    // On no digits or on overflow from_chars leaves value untouched, so the result is 0.
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return negative ? -value : value;
}

namespace {
std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // A non-blank character is known to exist here, so the search from the end always finds one.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
} // namespace

CAddressTbData AddressFromItem(const HVDObject &item, int nAgType, int64_t llAgNo, const std::string &strUserID,
                               const std::string &strNow)
{
    CAddressTbData e;
    e.m_strUserID = strUserID;
    e.m_nAgType = LocalBookKind(nAgType);
    e.m_llAgNo = llAgNo;
    e.m_llArNo = item.GetInt64("ad_seqno");
    e.m_strArName = Trim(item.GetText("ad_name"));
    // Formatting is dropped, so "010-1234-5678" is stored as "01012345678" and equal numbers
    // compare equal.
    e.m_strMobilePhone = GetDigitsOnly(item.GetText("ad_mnumber"));
    e.m_strOfficePhone = GetDigitsOnly(item.GetText("ad_onumber"));
    e.m_strHomePhone = GetDigitsOnly(item.GetText("ad_hnumber"));
    e.m_strFaxPhone = GetDigitsOnly(item.GetText("ad_fnumber"));
    e.m_strCompany = item.GetText("ad_company");
    e.m_strTeam = item.GetText("ad_team");
    e.m_strTitle = item.GetText("ad_title");
    e.m_strBusiness = item.GetText("ad_business");
    e.m_strZipCode = item.GetText("ad_zipcode");
    e.m_strAddress = item.GetText("ad_address");
    e.m_strEMail = item.GetText("ad_email");
    e.m_strMemo = item.GetText("ad_memo");
    e.m_strBirthday = item.GetText("ad_birthday");
    e.m_nBirthdayType = item.GetShort("ad_birth_type");
    e.m_strHowKnow = item.GetText("ad_met_chance");
    e.m_strRecommender = item.GetText("ad_keyman");
    e.m_strFavority = item.GetText("ad_favorite");
    // Needs the four numbers already set above.
    e.m_nPhonePriority =
        GetValidPhonePriority(0, e.m_strMobilePhone, e.m_strOfficePhone, e.m_strHomePhone, e.m_strFaxPhone);
    e.m_strInsTime = e.m_strModTime = strNow;
    return e;
}

AddressGroupItem GroupFromItem(const HVDObject &item)
{
    // The values follow the member order of AddressGroupItem. The kind stays as sent: a 6 is not
    // turned into 1 here, unlike in AddressFromItem.
    return {item.GetLong("ag_type"), item.GetInt64("ag_seqno"), item.GetInt64("ag_parent"), item.GetText("ag_name")};
}

// The user, book kind, group, record number, preferred number and times are not carried over.
TellaneAddressFields AddressFieldsOf(const CAddressTbData &e)
{
    TellaneAddressFields f;
    f.szArName = e.m_strArName;
    f.szMobilePhone = e.m_strMobilePhone;
    f.szOfficePhone = e.m_strOfficePhone;
    f.szHomePhone = e.m_strHomePhone;
    f.szFaxPhone = e.m_strFaxPhone;
    f.szCompany = e.m_strCompany;
    f.szTeam = e.m_strTeam;
    f.szTitle = e.m_strTitle;
    f.szBusiness = e.m_strBusiness;
    f.szZipCode = e.m_strZipCode;
    f.szAddress = e.m_strAddress;
    f.szEMail = e.m_strEMail;
    f.szMemo = e.m_strMemo;
    f.szBirthday = e.m_strBirthday;
    f.nBirthdayType = static_cast<int16_t>(e.m_nBirthdayType);
    f.szRelatedName = e.m_strRelatedName;
    f.szHowKnow = e.m_strHowKnow;
    f.szRecommender = e.m_strRecommender;
    f.szFavority = e.m_strFavority;
    return f;
}
