// The texts and pictures of the address-book tree's items: the book labels
// with their counts, group and entry labels, and the image of each item in
// the 21-image strip. The count of a label is read back from its text, so a
// label that shows the bare name (while it is edited) carries no count.
#pragma once

#include "address_records.h"

#include <optional>
#include <string>

// Indexes of the strip's images.
namespace AbImage {
inline constexpr int kNoPhone = 0;
inline constexpr int kPersonalRoot = 8;
inline constexpr int kSharedRoot = 11;
inline constexpr int kCompanyRoot = 14;
inline constexpr int kMobile = 17;
inline constexpr int kOffice = 18;
inline constexpr int kHome = 19;
inline constexpr int kFax = 20;
inline constexpr int kCount = 21;
} // namespace AbImage

// "개인주소록", "공유주소록", "사내주소록"; empty for another book.
std::string BookName(int nAgType);
// "개인주소록 (%d)" and the like.
std::string BookLabel(int nAgType, int nCount);
// "%s (%d)".
std::string GroupLabel(const std::string &strName, int nCount);
// "%s, %s": the name and the preferred number in display form.
std::string EntryLabel(const CAddressbookTree_Item_Data &item);

struct CountedLabel {
    std::string strName;
    int nCount = 0;
};
// The name and count of a label that ends in "(n)" after its last opening
// parenthesis; none when it holds no count.
std::optional<CountedLabel> ParseCountedLabel(const std::string &label);

int RootImage(int nAgType);
int GroupImage(int nAgType, bool bExpanded);
int PhoneImage(int nPhonePriority);
