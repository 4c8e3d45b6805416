// The entry window's checks, in their order, and the settling of the
// preferred number once they pass. The window reads its fields into an
// AddressInputFields, hands it here and shows the message that comes back.
#pragma once

#include "address_records.h"

#include <optional>
#include <string>
#include <vector>

// The fields as typed.
struct AddressInputFields {
    std::string strName, strMobile, strOffice, strHome, strFax;
    std::string strCompany, strTeam, strTitle, strBusiness, strZipCode, strAddress, strEMail;
    std::string strMemo, strBirthday, strRelatedName, strHowKnow, strRecommender, strFavority;
    bool bLunar = true;
};

// Which field takes the focus after a failed check.
enum class AddressInputFocus { None, Name, Mobile };

struct AddressInputCheck {
    bool bOk = true;
    std::string strMessage;
    AddressInputFocus focus = AddressInputFocus::None;
};

// Copies the fields into the record (trimmed name, digits-only numbers and
// birthday, the birthday type) whatever the outcome, then runs the checks;
// after they pass the preferred number is settled.
AddressInputCheck ValidateAddressInput(const AddressInputFields &fields, CAddressTbData &record);

// The window's title for a record: the book's name, a blank and the mode.
std::string AddressInputTitle(const CAddressTbData &record);

// The group path as the window's group field shows it: "/" for the book's
// root, otherwise each name from the top down after a "/", every name
// isolated so that one holding right-to-left text cannot reorder the "/"
// and the names after it; empty when the group is not stored (no names).
std::string AddressInputGroupPath(const std::optional<std::vector<std::string>> &names);

// Block buttons: the message when the field's digits cannot be blocked yet;
// empty when the block window may open. nPhone 1 mobile .. 4 fax.
std::string BlockButtonMessage(int nPhone, const std::string &strFieldText, const std::string &strStoredNumber);
