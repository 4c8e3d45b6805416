/*
 * Resolves phone numbers by their priority number and derives from that what the icons beside a
 * label show, which icon a point hits and which phone an entry falls back to. Slots are counted
 * from 1, so 0 can mean none.
 */
#include "phone_priority.h"

#include "address_phone.h"
#include "text_util.h"

std::string PhoneOf(const CAddressbookTree_Item_Data &item, int nPhone)
{
    return AddressPhoneOf(item, nPhone);
}

std::string GetPriorityPhone(const CAddressbookTree_Item_Data &item)
{
    return PhoneOf(item, item.m_nPhonePriority);
}

std::string GetPriorityPhone(const CAddressTbData &entry)
{
    switch (entry.m_nPhonePriority) {
    case 1:
        return entry.m_strMobilePhone;
    case 2:
        return entry.m_strOfficePhone;
    case 3:
        return entry.m_strHomePhone;
    case 4:
        return entry.m_strFaxPhone;
    default:
        return {};
    }
}

std::array<int, 3> IconSlotPhones(const CAddressbookTree_Item_Data &item)
{
    std::array<int, 3> slots{0, 0, 0};
    if (item.m_nPhonePriority < 1 || item.m_nPhonePriority > 4)
        return slots;
    size_t next = 0;
    for (int phone = 1; phone <= 4 && next < slots.size(); ++phone) {
        // Only three phones remain besides the preferred one, so the slots suffice. With office
        // preferred and mobile and fax filled, the result is {1, 4, 0}.
        if (phone != item.m_nPhonePriority && !PhoneOf(item, phone).empty())
            slots[next++] = phone;
    }
    return slots;
}

int IconSlotAt(int x, int textRight)
{
    for (int slot = 0; slot < 3; ++slot) {
        const int left = textRight + kIconSlotLeft[slot];
        // The right edge is exclusive and the gaps belong to no slot: with textRight 100 the first
        // covers 105 to 121, and 122 gives 0.
        if (x >= left && x < left + kIconSlotWidth)
            return slot + 1;
    }
    return 0;
}

int PriorityForChosen(const CAddressbookTree_Item_Data &item, int nChosen)
{
    if (!PhoneOf(item, nChosen).empty())
        return nChosen;
    return GetValidPhonePriority(0, item.m_strMobilePhone, item.m_strOfficePhone, item.m_strHomePhone,
                                 item.m_strFaxPhone);
}

std::string PriorityFallbackNotice(int nChosen)
{
    static const char *const names[] = {"휴대폰", "사무실", "집", "팩스"};
    static const char *const orders[] = {"사무실 > 집 > 팩스", "휴대폰 > 집 > 팩스", "휴대폰 > 사무실 > 팩스",
                                         "휴대폰 > 사무실 > 집"};
    if (nChosen < 1 || nChosen > 4)
        return {};
    // Each order leaves out the chosen phone, since the notice concerns entries without it.
    return std::string(names[nChosen - 1]) + " 전화번호가 없는 건은 " + orders[nChosen - 1] + " 순으로 표시하였습니다.";
}
