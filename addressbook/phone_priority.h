// The preferred phone of an address-book entry: which number it names, the
// icon slots that offer the entry's other numbers beside its label, and the
// settling of a group's entries on one chosen phone.
#pragma once

#include "address_records.h"

#include <array>
#include <string>

// 1 mobile, 2 office, 3 home, 4 fax; any other value gives "".
std::string GetPriorityPhone(const CAddressbookTree_Item_Data &item);
std::string GetPriorityPhone(const CAddressTbData &entry);
std::string PhoneOf(const CAddressbookTree_Item_Data &item, int nPhone);

// The phones shown in the three icon slots, left to right: the entry's other
// non-empty numbers in the order mobile, office, home, fax; 0 for an empty
// slot. Only entries whose preferred phone is 1 to 4 show icons.
std::array<int, 3> IconSlotPhones(const CAddressbookTree_Item_Data &item);

// The slot (1 to 3) under x, relative to the right edge of the label's text
// rectangle; 0 outside the slots.
int IconSlotAt(int x, int textRight);
inline constexpr int kIconSlotLeft[3] = {5, 27, 49};
inline constexpr int kIconSlotWidth = 17;

// The phone an entry gets when its group is set to nChosen: that phone when
// present, else its first number (mobile, office, home, fax), else 0.
int PriorityForChosen(const CAddressbookTree_Item_Data &item, int nChosen);

// The toast shown when some entries lacked the chosen phone.
std::string PriorityFallbackNotice(int nChosen);
