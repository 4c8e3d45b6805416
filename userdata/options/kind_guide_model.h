// The kind-guide page without its windows: how many guide items it shows,
// adding and removing items, the department and name boxes, and what the
// page writes into the options record.
#pragma once

#include "guide_item_model.h"

#include <memory>
#include <string>
#include <vector>

class CProgramUserOptData;
class CQDBManager;
class IOptionsPrompt;

// The page always shows at least four items and at most six.
inline constexpr int kMinGuideItems = 4;
inline constexpr int kMaxGuideItems = 6;

// The number of items to show: the highest stored guide number of the user,
// clamped to 4..6. When the database cannot answer, the lists of the main
// window's record decide instead, so that the next save does not cut the
// stored items.
int GuideItemCount(CQDBManager &db, const std::string &user, const CProgramUserOptData &mainRecord);

class KindGuideModel {
public:
    // The example name the name box shows while empty.
    static constexpr const char *kDeptCue = "고객상담과";
    static constexpr const char *kNameCue = "김민준";
    // Characters, not bytes: a three-syllable name must fit.
    static constexpr int kDeptLimit = 10;
    static constexpr int kNameLimit = 5;

    // Items 0 .. count-1 read from the record, enabled as its IsCustomMent.
    void Init(const CProgramUserOptData &mainRecord, int count);

    std::vector<std::unique_ptr<GuideItemModel>> &Items() { return m_items; }
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    int IsCustomMent() const { return m_nIsCustomMent; }

    // The radio: every item takes the new enabled state.
    void SetCustomMent(int isCustomMent);
    bool AddButtonShown() const { return ItemCount() < kMaxGuideItems; }
    bool AddButtonLooksPressed() const { return m_nIsCustomMent == 0; }

    // A new item with the next index, when there is room and the user's
    // phrases are in use; null otherwise.
    GuideItemModel *Add();
    // Takes out the item of index k (only items above 3 can go); later items
    // move up by one. False when there is no such removable item.
    bool Remove(int k);

    CueText &Dept() { return m_dept; }
    CueText &Name() { return m_name; }
    // Typing into a box replaces its example.
    void OnDeptChanged(const std::string &text) { m_dept = {text, false}; }
    void OnNameChanged(const std::string &text) { m_name = {text, false}; }

    // False, with the item's message shown, when an item is incomplete.
    bool GetUserOptData(CProgramUserOptData &record, IOptionsPrompt &prompt);

    // Content height and maximum scroll position for a client height.
    int ContentHeight() const { return 873 + 209 * ItemCount(); }

private:
    std::vector<std::unique_ptr<GuideItemModel>> m_items;
    int m_nIsCustomMent = 0;
    CueText m_dept;
    CueText m_name;
};
