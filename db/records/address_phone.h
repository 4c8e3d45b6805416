// The number of an address-book item by its kind: 1 mobile, 2 office,
// 3 home, 4 fax; empty for any other kind.
#pragma once

#include <string>

class CAddressbookTree_Item_Data;

std::string AddressPhoneOf(const CAddressbookTree_Item_Data &item, int nPhone);
