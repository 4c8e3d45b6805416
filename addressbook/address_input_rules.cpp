/*
 * Checks what was typed into the entry window and builds the texts that window shows.
 * ValidateAddressInput normalizes the fields into the record, then walks a fixed table of rules
 * over that record and stops at the first failure, so the rules judge cleaned values and not the
 * raw typing. The remaining functions are independent of it and derive the title, the group path
 * and the block-button message from their arguments alone.
 */
#include "address_input_rules.h"

#include "addressbook_labels.h"
#include "addressbook_text.h"
#include "bidi_isolate.h"
#include "cp949.h"
#include "text_util.h"

#include <functional>
#include <vector>

namespace {

bool PhoneLengthOk(const std::string &digits)
{
    // Empty passes because a single number is optional; the table's third rule separately demands
    // a mobile, office or home number.
    return digits.empty() || (digits.size() >= 8 && digits.size() <= 13);
}

// The predicate returns true when the record breaks the rule. Rules that name no focus leave it at
// None.
struct Rule {
    std::function<bool(const CAddressTbData &)> fails;
    const char *message;
    AddressInputFocus focus = AddressInputFocus::None;
};

std::function<bool(const CAddressTbData &)> Longer(std::string CAddressTbData::*field, size_t maxBytes)
{
    // Field and limit are captured by value because the closure outlives this call. Length is
    // counted in CP949 bytes, where a Hangul syllable takes two: a limit of 30 admits 15 syllables
    // or 30 ASCII letters.
    return [field, maxBytes](const CAddressTbData &r) { return Cp949ByteLength(r.*field) > maxBytes; };
}

std::function<bool(const CAddressTbData &)> BadPhone(std::string CAddressTbData::*field)
{
    return [field](const CAddressTbData &r) { return !PhoneLengthOk(r.*field); };
}

const std::vector<Rule> &Rules()
{
    using R = CAddressTbData;
    // Order decides which message the user sees when several rules fail, so place a new rule with
    // care. Group number 0, the book's root, passes the first rule; only negative numbers fail.
    static const std::vector<Rule> rules = {
        {[](const R &r) { return r.m_llAgNo < 0; }, "그룹은 반드시 지정되어야 합니다."},
        {[](const R &r) { return r.m_strArName.empty(); }, "이름은 반드시 입력해야 합니다.", AddressInputFocus::Name},
        {[](const R &r) { return r.m_strMobilePhone.empty() && r.m_strOfficePhone.empty() && r.m_strHomePhone.empty(); },
         "휴대폰, 사무실 전화, 집 전화 중 1개는 반드시 입력해야 합니다.", AddressInputFocus::Mobile},
        {Longer(&R::m_strArName, 30), "성명은 15자(30byte)까지만 입력해야 합니다."},
        {BadPhone(&R::m_strMobilePhone), "휴대폰 전화번호는 8자 ~ 13자 사이로 입력해야 합니다."},
        {BadPhone(&R::m_strOfficePhone), "사무실 전화번호는 8자 ~ 13자 사이로 입력해야 합니다."},
        {BadPhone(&R::m_strHomePhone), "집 전화번호는 8자 ~ 13자 사이로 입력해야 합니다."},
        {BadPhone(&R::m_strFaxPhone), "팩스 전화번호는 8자 ~ 13자 사이로 입력해야 합니다."},
        {Longer(&R::m_strCompany, 100), "회사명은 50자(100byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strTeam, 100), "부서명은 50자(100byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strTitle, 50), "직책명은 25자(50byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strBusiness, 100), "담당 업무명은 50자(100byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strAddress, 200), "주소는 100자(200byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strEMail, 250), "이메일은 125자(250byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strMemo, 100), "인물메모는 50자(100byte)까지만 입력해야 합니다."},
        {[](const R &r) { return !r.m_strBirthday.empty() && r.m_strBirthday.size() != 8; },
         "생년월일은 8자리로 입력해야 합니다. 예) 19901020 <- 1990년 10월 20일"},
        {Longer(&R::m_strRelatedName, 50), "인맥분류는 25자(50byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strHowKnow, 200), "만난상황은 100자(200byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strRecommender, 100), "추천인은 50자(100byte)까지만 입력해야 합니다."},
        {Longer(&R::m_strFavority, 200), "관심사는 100자(200byte)까지만 입력해야 합니다."},
    };
    return rules;
}

} // namespace

AddressInputCheck ValidateAddressInput(const AddressInputFields &f, CAddressTbData &r)
{
    // The record is overwritten before any check, so a caller that needs the old values after a
    // failure must keep its own copy.
    r.m_strArName = TrimText(f.strName);
    r.m_strMobilePhone = GetDigitsOnly(f.strMobile);
    r.m_strOfficePhone = GetDigitsOnly(f.strOffice);
    r.m_strHomePhone = GetDigitsOnly(f.strHome);
    r.m_strFaxPhone = GetDigitsOnly(f.strFax);
    r.m_strCompany = f.strCompany;
    r.m_strTeam = f.strTeam;
    r.m_strTitle = f.strTitle;
    r.m_strBusiness = f.strBusiness;
    r.m_strZipCode = f.strZipCode;
    r.m_strAddress = f.strAddress;
    r.m_strEMail = f.strEMail;
    r.m_strMemo = f.strMemo;
    r.m_strBirthday = GetDigitsOnly(f.strBirthday);
    r.m_nBirthdayType = f.bLunar ? 0 : 1;
    r.m_strRelatedName = f.strRelatedName;
    r.m_strHowKnow = f.strHowKnow;
    r.m_strRecommender = f.strRecommender;
    r.m_strFavority = f.strFavority;
    // "010-1234-5678" is judged as 11 digits and passes, while a phone field holding only letters
    // has become empty and counts as not entered.
    for (const Rule &rule : Rules()) {
        if (rule.fails(r))
            return {false, rule.message, rule.focus};
    }
    // Reached only when every rule passed; after a failure the record still has its earlier
    // priority.
    r.m_nPhonePriority = GetValidPhonePriority(r.m_nPhonePriority, r.m_strMobilePhone, r.m_strOfficePhone,
                                               r.m_strHomePhone, r.m_strFaxPhone);
    return {};
}

std::string AddressInputTitle(const CAddressTbData &record)
{
    std::string mode = "보기/수정";
    // Tested before the book, so an unsaved record gets the add title even in book 3.
    if (record.m_llArNo <= 0)
        mode = "추가";
    else if (record.m_nAgType == 3)
        mode = "보기 (사내주소록은 수정할 수 없습니다)";
    return BookName(record.m_nAgType) + " " + mode;
}

std::string AddressInputGroupPath(const std::optional<std::vector<std::string>> &names)
{
    // No value and an empty list differ: the first gives an empty text, the second means the root.
    if (!names)
        return {};
    if (names->empty())
        return "/";
    std::string path;
    // Names "A" and "B" give "/A/B", with the isolation applied to each name and never to the
    // slash.
    for (const std::string &name : *names)
        path += "/" + IsolateDirection(name);
    return path;
}

std::string BlockButtonMessage(int nPhone, const std::string &strFieldText, const std::string &strStoredNumber)
{
    static const char *const names[] = {"휴대폰", "사무실", "집", "팩스"};
    const std::string digits = GetDigitsOnly(strFieldText);
    if (digits.empty()) {
        // Maps 1 to 4 onto indexes 0 to 3; the mask keeps any other value inside the array, so 5
        // wraps to the first name.
        return std::string(names[(nPhone - 1) & 3]) +
               " 전화번호 칸에 숫자가 없거나 비어 있습니다.\n알맞은 전화번호를 입력해주십시오.";
    }
    // The stored number is compared as it is, so it has to be digits only to match.
    if (digits != strStoredNumber)
        return "오류를 방지하기 위해\n수정한 주소록 내용을 저장한 뒤에 다시 시도해주십시오.";
    return {};
}
