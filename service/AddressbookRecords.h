// The address-book records as they cross the operator control: the items of
// its lists, the texts of its synchronisation events and the fields of its
// change requests.
#pragma once

#include "HVDObject.h"
#include "TellaneAddressFields.h"
#include "address_records.h"

#include <cstdint>
#include <optional>
#include <string>

// Book kind 6, the service's copy of the personal book, is stored as 1.
int LocalBookKind(int nAgType);

// A strict decimal record number ("%lld" text); nullopt for anything else
// (empty, a sign alone, other characters, out of 64 bits).
std::optional<int64_t> ParseRecordNo(const std::string &text);
// The number a "New" method answered: an optional sign and the leading
// digits, 0 when there are none; 64-bit, since record numbers are.
int64_t ReadNewNumber(const std::string &text);

// An entry item of GetAddressDataList as the reload stores it: the kind and
// group given, the fields read (the name trimmed, the numbers digits only),
// no related name, the preferred number from the numbers, both times now.
CAddressTbData AddressFromItem(const HVDObject &item, int nAgType, int64_t llAgNo, const std::string &strUserID,
                               const std::string &strNow);

struct AddressGroupItem {
    int nAgType = 0;
    int64_t llAgNo = 0;
    int64_t llAgParentNo = 0;
    std::string strAgName;
};
AddressGroupItem GroupFromItem(const HVDObject &item);

// The fields of a request from an entry record.
TellaneAddressFields AddressFieldsOf(const CAddressTbData &entry);
