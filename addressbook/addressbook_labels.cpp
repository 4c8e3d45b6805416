/*
 * Builds the tree's label texts and picks image indexes by arithmetic on the strip's layout. Book
 * labels run through the group label code, so one parser reads both back. Names are wrapped in
 * direction isolates when a label is formed, and the parser strips them again.
 */
#include "addressbook_labels.h"

#include "phone_priority.h"
#include "addressbook_text.h"
#include "text_util.h"
#include "bidi_isolate.h"

#include <cstdlib>

std::string BookName(int nAgType)
{
    switch (nAgType) {
    case 1:
        return "개인주소록";
    case 2:
        return "공유주소록";
    case 3:
        return "사내주소록";
    default:
        return {};
    }
}

std::string BookLabel(int nAgType, int nCount)
{
    return GroupLabel(BookName(nAgType), nCount);
}

std::string GroupLabel(const std::string &strName, int nCount)
{
    return IsolateDirection(strName) + " (" + std::to_string(nCount) + ")";
}

std::string EntryLabel(const CAddressbookTree_Item_Data &item)
{
    return IsolateDirection(item.m_strItemName) + ", " + FormatPhoneNumber(GetPriorityPhone(item));
}

std::optional<CountedLabel> ParseCountedLabel(const std::string &label)
{
    const size_t open = label.rfind('(');
    if (open == std::string::npos)
        return std::nullopt;
    const size_t close = label.find(')', open);
    // At least one character must stand between the parentheses: "()" gives none, "친구 (12)" gives
    // "친구" and 12.
    if (close == std::string::npos || close < open + 2)
        return std::nullopt;
    const std::string number = label.substr(open + 1, close - open - 1);
    char *end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    CountedLabel out;
    out.strName = StripDirectionIsolate(TrimText(label.substr(0, open)));
    // Like the designed reading (atoi), a non-number counts as 0.
    out.nCount = end == number.c_str() ? 0 : static_cast<int>(value);
    return out;
}

int RootImage(int nAgType)
{
    return nAgType == 2 ? AbImage::kSharedRoot : nAgType == 3 ? AbImage::kCompanyRoot : AbImage::kPersonalRoot;
}

int GroupImage(int nAgType, bool bExpanded)
{
    // Each root is followed by its closed and open group images: shared 11, then 12 and 13.
    return RootImage(nAgType) + (bExpanded ? 2 : 1);
}

int PhoneImage(int nPhonePriority)
{
    // Needs the four phone images in priority order: 1 gives 17, 4 gives 20.
    return nPhonePriority >= 1 && nPhonePriority <= 4 ? AbImage::kMobile + nPhonePriority - 1 : AbImage::kNoPhone;
}
