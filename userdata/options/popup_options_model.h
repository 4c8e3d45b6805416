// The popup and start-up options page as radio states: which radio of each
// group is selected and which are available. The page's radios mirror it.
#pragma once

#include <map>
#include <vector>

class CProgramUserOptData;

struct PopupOptionRadio {
    int id;
    int CProgramUserOptData::*option;
    int value;
};

// Every radio of the page, grouped by option, in the page's order.
const std::vector<PopupOptionRadio> &PopupOptionRadios();

class PopupOptionsModel {
public:
    // The ids of the radios that matter beyond their group.
    static constexpr int kNormalPopup = 1197;
    static constexpr int kKindGuidePopup = 1198;
    static constexpr int kSizeNormal = 1160;
    static constexpr int kSizeLarge = 1163;
    static constexpr int kPosBottomRight = 1168;
    static constexpr int kPosTopRight = 1169;
    static constexpr int kPosTopLeft = 1172;

    PopupOptionsModel();

    // Clears every radio, selects the record's values and, for the
    // kind-guide popup, takes away the large size and the top corners.
    void SetUserOptData(const CProgramUserOptData &record);
    // Writes the selected value of each group; a group without selection
    // leaves the record's value.
    void GetUserOptData(CProgramUserOptData &record) const;

    // A click on a radio: selects it and clears the others of its group;
    // the type choice moves and locks the size and corner as the
    // kind-guide popup needs. Unavailable radios ignore clicks.
    void Click(int id);

    bool IsChecked(int id) const;
    bool IsEnabled(int id) const;

private:
    void Select(int id);
    void ApplyTypeChoice(int id);

    std::map<int, bool> m_checked;
    std::map<int, bool> m_enabled;
};
