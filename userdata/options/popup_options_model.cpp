/*
 * Keeps the page's radio states in two maps keyed by control id, both driven by one table that
 * ties each id to a record member and the value it stands for. Loading compares the record with
 * every row, saving writes back the rows that are checked, and a click goes through Select and
 * then ApplyTypeChoice. A group is simply the rows that share a member pointer. The constructor
 * fills both maps, and GetUserOptData relies on that because it reads with at().
 */
#include "popup_options_model.h"

#include "CProgramUserOptData.h"

const std::vector<PopupOptionRadio> &PopupOptionRadios()
{
    using O = CProgramUserOptData;
    static const std::vector<PopupOptionRadio> radios = {
        {1258, &O::m_nAutoRun, 1},          {1259, &O::m_nAutoRun, 2},
        {1262, &O::m_nAutoLogin, 1},        {1263, &O::m_nAutoLogin, 2},
        {1199, &O::m_nCidPopupEnable, 2},   {1183, &O::m_nCidPopupEnable, 1},
        {1197, &O::m_nCidType, 1},          {1198, &O::m_nCidType, 2},
        {1173, &O::m_nCidAutoClose, 1},     {1174, &O::m_nCidAutoClose, 2},
        {1156, &O::m_nCidPopupTime, 5},     {1157, &O::m_nCidPopupTime, 10},
        {1164, &O::m_nCidPopupTime, 20},    {1158, &O::m_nCidPopupTime, 30},
        {1159, &O::m_nCidPopupTime, 60},    {1161, &O::m_nCidSize, 1},
        {1160, &O::m_nCidSize, 2},          {1163, &O::m_nCidSize, 3},
        {1165, &O::m_nCidDisplayMode, 1},   {1166, &O::m_nCidDisplayMode, 2},
        {1168, &O::m_nCidStartPos, 1},      {1169, &O::m_nCidStartPos, 2},
        {1171, &O::m_nCidStartPos, 3},      {1172, &O::m_nCidStartPos, 4},
    };
    return radios;
}

namespace {

const PopupOptionRadio *FindRadio(int id)
{
    for (const PopupOptionRadio &r : PopupOptionRadios())
        if (r.id == id)
            return &r;
    return nullptr;
}

} // namespace

PopupOptionsModel::PopupOptionsModel()
{
    for (const PopupOptionRadio &r : PopupOptionRadios()) {
        m_checked[r.id] = false;
        m_enabled[r.id] = true;
    }
}

void PopupOptionsModel::SetUserOptData(const CProgramUserOptData &record)
{
    // A stored value without a row checks nothing in its group: m_nCidStartPos 7 differs from 1 to
    // 4, so all four corners end up clear.
    for (const PopupOptionRadio &r : PopupOptionRadios())
        m_checked[r.id] = record.*r.option == r.value;
    const bool kindGuide = record.m_nCidType == 2;
    for (int id : {kSizeLarge, kPosTopRight, kPosTopLeft})
        m_enabled[id] = !kindGuide;
}

void PopupOptionsModel::GetUserOptData(CProgramUserOptData &record) const
{
    for (const PopupOptionRadio &r : PopupOptionRadios())
        if (m_checked.at(r.id))
            record.*r.option = r.value;
}

void PopupOptionsModel::Click(int id)
{
    if (!FindRadio(id) || !m_enabled[id])
        return;
    Select(id);
    ApplyTypeChoice(id);
}

void PopupOptionsModel::Select(int id)
{
    // Not tested for null: Click has already found the id in the table, and ApplyTypeChoice passes
    // only constants that have a row.
    const PopupOptionRadio *radio = FindRadio(id);
    for (const PopupOptionRadio &r : PopupOptionRadios())
        if (r.option == radio->option)
            m_checked[r.id] = r.id == id;
}

void PopupOptionsModel::ApplyTypeChoice(int id)
{
    if (id == kNormalPopup) {
        for (int locked : {kSizeLarge, kPosTopRight, kPosTopLeft})
            m_enabled[locked] = true;
        return;
    }
    if (id != kKindGuidePopup)
        return;
    const std::pair<int, int> moves[] = {{kSizeLarge, kSizeNormal}, {kPosTopLeft, kPosBottomRight},
                                         {kPosTopRight, kPosBottomRight}};
    // Each selection moves before its radio is locked. Size 3 with corner 4 becomes size 2 with
    // corner 1, while size 1 or corner 3 stays as it was.
    for (const auto &[from, to] : moves) {
        if (m_checked[from])
            Select(to);
        m_enabled[from] = false;
    }
}

bool PopupOptionsModel::IsChecked(int id) const
{
    auto it = m_checked.find(id);
    return it != m_checked.end() && it->second;
}

bool PopupOptionsModel::IsEnabled(int id) const
{
    auto it = m_enabled.find(id);
    return it != m_enabled.end() && it->second;
}
