/*
 * Picks one of an address-book item's four phone numbers by its kind and returns a copy of it.
 */
#include "address_phone.h"

#include "address_records.h"

std::string AddressPhoneOf(const CAddressbookTree_Item_Data &item, int nPhone)
{
    switch (nPhone) {
    case 1:
        return item.m_strMobilePhone;
    case 2:
        return item.m_strOfficePhone;
    case 3:
        return item.m_strHomePhone;
    case 4:
        return item.m_strFaxPhone;
    default:
        return {};
    }
}
