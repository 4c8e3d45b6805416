/*
 * Manages the list of guide items and the two profile boxes of the kind-guide page. GuideItemCount
 * picks the number of items, Init builds them from the main record, Add and Remove change the
 * list, and GetUserOptData writes it all into a record. Throughout, an item's index equals its
 * position in m_items, since that index also selects its entries in the record's lists.
 */
#include "kind_guide_model.h"

#include "CProgramUserOptData.h"
#include "CQDBManager.h"
#include "db_result.h"

#include <algorithm>

namespace {

std::string Trim(const std::string &text)
{
    const char *space = " \t\r\n";
    const size_t b = text.find_first_not_of(space);
    // Text of nothing but whitespace becomes empty; past this point find_last_not_of is sure to
    // find a character.
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(space) - b + 1);
}

size_t ListSize(const std::unique_ptr<std::vector<std::string>> &list)
{
    return list ? list->size() : 0;
}

} // namespace

int GuideItemCount(CQDBManager &db, const std::string &user, const CProgramUserOptData &mainRecord)
{
    int stored = 0;
    if (db.SysConfig_GetMaxIndex(user, CProgramUserOptData::kGroup, "CustomGuide_", &stored) != DBRET_OK)
        stored = static_cast<int>(std::max({ListSize(mainRecord.m_pArrCustomGuide),
                                            ListSize(mainRecord.m_pArrCustomMent),
                                            ListSize(mainRecord.m_pArrCustomImage)}));
    // A stored 5 stays 5, 0 becomes 4 and 9 becomes 6.
    return std::clamp(stored, kMinGuideItems, kMaxGuideItems);
}

void KindGuideModel::Init(const CProgramUserOptData &mainRecord, int count)
{
    count = std::clamp(count, kMinGuideItems, kMaxGuideItems);
    m_nIsCustomMent = mainRecord.m_nIsCustomMent;
    m_items.clear();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<GuideItemModel>(i, false);
        item->LoadFromOptData(mainRecord);
        item->SetEnabled(m_nIsCustomMent);
        m_items.push_back(std::move(item));
    }
    m_dept = mainRecord.m_strMyProfile_Dept.empty() ? CueText{kDeptCue, true}
                                                    : CueText{mainRecord.m_strMyProfile_Dept, false};
    m_name = mainRecord.m_strMyProfile_Name.empty() ? CueText{kNameCue, true}
                                                    : CueText{mainRecord.m_strMyProfile_Name, false};
}

void KindGuideModel::SetCustomMent(int isCustomMent)
{
    m_nIsCustomMent = isCustomMent;
    for (auto &item : m_items)
        item->SetEnabled(isCustomMent);
}

GuideItemModel *KindGuideModel::Add()
{
    if (ItemCount() >= kMaxGuideItems || m_nIsCustomMent != 1)
        return nullptr;
    // The count before the insertion is the new item's index, as indexes start at 0. The item
    // lives on the heap, so the returned pointer survives growth of the vector and ends with
    // Remove or Init.
    auto item = std::make_unique<GuideItemModel>(ItemCount(), true);
    item->LoadFromOptData(CProgramUserOptData());
    item->SetEnabled(m_nIsCustomMent);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

bool KindGuideModel::Remove(int k)
{
    if (k < kMinGuideItems || k >= ItemCount())
        return false;
    m_items.erase(m_items.begin() + k);
    // With six items, removing item 4 turns the old item 5 into item 4.
    for (size_t i = static_cast<size_t>(k); i < m_items.size(); ++i)
        m_items[i]->DecrementIndex();
    return true;
}

bool KindGuideModel::GetUserOptData(CProgramUserOptData &record, IOptionsPrompt &prompt)
{
    record.m_nIsCustomMent = m_nIsCustomMent;
    for (auto [box, value] : {std::pair{&m_dept, &record.m_strMyProfile_Dept},
                              std::pair{&m_name, &record.m_strMyProfile_Name}}) {
        // An example is not the user's input, so the record keeps its own value.
        if (box->cue)
            continue;
        box->text = Trim(box->text);
        *value = box->text;
    }
    // Entries beyond the shown items are cut off, so that a removed item does not remain at the
    // end of a list.
    const size_t count = m_items.size();
    for (auto *list : {&record.m_pArrCustomGuide, &record.m_pArrCustomMent, &record.m_pArrCustomImage})
        if (*list && (*list)->size() > count)
            (*list)->resize(count);
    // Stops at the first incomplete item. The record has been partly changed by then, so the
    // caller must discard it on false.
    for (const auto &item : m_items)
        if (!item->SaveToOptData(record, prompt))
            return false;
    return true;
}
