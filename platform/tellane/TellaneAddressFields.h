// The entry fields that NewAddressData and EditAddressData carry after the
// book kind, the group and (for the edit) the key: 14 texts, the birthday
// kind as a short, then 4 texts, in the control's order.
#pragma once

#include <cstdint>
#include <string>

struct TellaneAddressFields {
    std::string szArName;
    std::string szMobilePhone;
    std::string szOfficePhone;
    std::string szHomePhone;
    std::string szFaxPhone;
    std::string szCompany;
    std::string szTeam;
    std::string szTitle;
    std::string szBusiness;
    std::string szZipCode;
    std::string szAddress;
    std::string szEMail;
    std::string szMemo;
    std::string szBirthday;
    int16_t nBirthdayType = 0;
    std::string szRelatedName;
    std::string szHowKnow;
    std::string szRecommender;
    std::string szFavority;
};
