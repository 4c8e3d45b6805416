/*
 * Looks up the native popup's picture numbers, cell sizes, colours and fonts in constant tables.
 * Pictures that change with the title sit in kThemed, the others in kSized with an optional second
 * set of numbers. The lookups clamp size and title indexes first, so the tables are read without
 * further checks; a badge's display state is instead rejected when out of range. A number found
 * here becomes a file name through CidSkinFile.
 */
#include "cid_skin.h"

#include <array>

namespace {

using Row = std::array<unsigned, 7>;

// Pictures whose number follows both size and title: Background at size 1 and title 5 is 457.
// Titles 1 to 3 share one number per size, except for TitleIcon, which tells them apart.
struct ThemedPicture {
    CidPicture picture;
    std::array<Row, 3> ids; // by size, then title index
};

constexpr ThemedPicture kThemed[] = {
    {CidPicture::Background,
     {{{451, 450, 450, 450, 452, 453, 811}, {455, 454, 454, 454, 456, 457, 812}, {459, 458, 458, 458, 460, 461, 813}}}},
    {CidPicture::TitleIcon,
     {{{468, 462, 463, 464, 470, 466, 829}, {478, 472, 474, 475, 480, 476, 831}, {488, 482, 484, 485, 490, 486, 833}}}},
    {CidPicture::TitleIconLogo,
     {{{469, 465, 465, 465, 471, 467, 830}, {479, 473, 473, 473, 481, 477, 832}, {489, 483, 483, 483, 491, 487, 834}}}},
    {CidPicture::Close,
     {{{510, 497, 497, 497, 516, 505, 817}, {536, 523, 523, 523, 542, 531, 822}, {562, 549, 549, 549, 568, 557, 827}}}},
    {CidPicture::Address,
     {{{508, 495, 495, 495, 514, 503, 815}, {534, 521, 521, 521, 540, 529, 820}, {560, 547, 547, 547, 566, 555, 825}}}},
    {CidPicture::Call,
     {{{509, 496, 496, 496, 515, 504, 816}, {535, 522, 522, 522, 541, 530, 821}, {561, 548, 548, 548, 567, 556, 826}}}},
    {CidPicture::Message,
     {{{511, 499, 499, 499, 517, 506, 818}, {537, 525, 525, 525, 543, 532, 823}, {563, 551, 551, 551, 569, 558, 828}}}},
};

struct SizedPicture {
    CidPicture picture;
    std::array<unsigned, 3> ids;     // by size
    // A zero falls back to ids, so an empty {} in kSized means the picture has no second variant.
    std::array<unsigned, 3> altIds;  // teal theme or outgoing variant; 0: the same
    std::array<CidCell, 3> cells;
};

constexpr SizedPicture kSized[] = {
    {CidPicture::NormalState, {498, 524, 550}, {}, {{{69, 16}, {78, 17}, {100, 21}}}},
    {CidPicture::RecordStart, {580, 581, 582}, {586, 587, 588}, {{{67, 15}, {75, 18}, {93, 22}}}},
    {CidPicture::RecordStop, {583, 584, 585}, {589, 590, 591}, {{{67, 15}, {75, 18}, {93, 22}}}},
    {CidPicture::AllMemo, {501, 527, 553}, {}, {{{54, 14}, {58, 17}, {74, 21}}}},
    {CidPicture::Memo, {500, 526, 552}, {}, {{{54, 14}, {58, 17}, {74, 21}}}},
    {CidPicture::AllSms, {512, 538, 564}, {}, {{{54, 14}, {58, 17}, {74, 21}}}},
    {CidPicture::Prev, {492, 518, 544}, {}, {{{11, 11}, {13, 13}, {18, 18}}}},
    {CidPicture::Next, {493, 519, 545}, {}, {{{11, 11}, {13, 13}, {18, 18}}}},
    {CidPicture::Details, {676, 677, 678}, {}, {{{66, 14}, {66, 17}, {86, 21}}}},
    {CidPicture::Mms, {679, 680, 681}, {}, {{{62, 20}, {62, 20}, {74, 26}}}},
    {CidPicture::RecordHistory, {806, 807, 808}, {915, 916, 917}, {{{24, 24}, {30, 30}, {39, 39}}}},
    {CidPicture::MemoCheck, {839, 840, 841}, {}, {{{54, 14}, {58, 17}, {74, 21}}}},
    {CidPicture::Extend, {864, 867, 870}, {936, 938, 940}, {{{57, 15}, {65, 18}, {80, 22}}}},
    {CidPicture::ForceEnd, {863, 866, 869}, {935, 937, 939}, {{{57, 15}, {65, 18}, {80, 22}}}},
    {CidPicture::RecordingMarker, {876, 884, 892}, {906, 910, 914}, {{{15, 15}, {18, 18}, {22, 22}}}},
};

// Rows go by size, columns by display state. The 12 columns must stay in step with the bound in
// CidBadgeId.
constexpr std::array<std::array<unsigned, 12>, 3> kBadges{{
    {874, 872, 873, 877, 878, 875, 871, 895, 896, 905, 903, 904},
    {882, 880, 881, 885, 886, 883, 879, 897, 898, 909, 907, 908},
    {890, 888, 889, 893, 894, 891, 887, 899, 900, 913, 911, 912},
}};

// Out-of-range sizes take the nearest table row: -1 becomes 0 and 7 becomes 2.
int ClampSize(int s)
{
    return s < 0 ? 0 : (s > 2 ? 2 : s);
}

int ClampTitle(int t)
{
    return t < 0 ? 0 : (t > 6 ? 6 : t);
}

} // namespace

// Tries the themed table first, then the sized one. The outgoing flag has no effect on themed
// pictures, and the title matters in the sized table only for the two record buttons.
unsigned CidPictureId(CidPicture picture, int nSizeIndex, int nTitleIndex, bool outgoing)
{
    const int s = ClampSize(nSizeIndex), t = ClampTitle(nTitleIndex);
    for (const ThemedPicture &p : kThemed)
        if (p.picture == picture)
            return p.ids[s][t];
    for (const SizedPicture &p : kSized) {
        if (p.picture != picture)
            continue;
        // The record buttons take their second set from title 5 and ignore the outgoing flag:
        // RecordStart at size 0 is 586 under title 5 and 580 under the others. The rest go by the
        // flag, so Extend at size 1 is 938 when outgoing and 867 otherwise.
        const bool record = picture == CidPicture::RecordStart || picture == CidPicture::RecordStop;
        const bool alt = record ? t == 5 : outgoing;
        return (alt && p.altIds[s] != 0) ? p.altIds[s] : p.ids[s];
    }
    return 0;
}

unsigned CidBadgeId(int nSizeIndex, int nDisplayState)
{
    // The state is not clamped, since the nearest badge would show a wrong state; 0 stands for no
    // badge.
    if (nDisplayState < 0 || nDisplayState >= 12)
        return 0;
    return kBadges[ClampSize(nSizeIndex)][nDisplayState];
}

// Zero gets no special treatment and would give "cid_0.png", so a lookup that returned 0 has to be
// caught before this call.
std::string CidSkinFile(unsigned id)
{
    return "cid_" + std::to_string(id) + ".png";
}

// Themed pictures carry no cells in their table, so their sizes are kept here; the default case
// goes on to kSized. A picture added to kThemed needs a case here too, or its cell comes back as 0
// by 0.
CidCell CidPictureCell(CidPicture picture, int nSizeIndex)
{
    const int s = ClampSize(nSizeIndex);
    static constexpr CidCell kBackground[] = {{272, 230}, {340, 290}, {440, 370}};
    static constexpr CidCell kIcon[] = {{40, 22}, {60, 27}, {80, 38}};
    static constexpr CidCell kClose[] = {{14, 14}, {14, 14}, {18, 18}};
    static constexpr CidCell kRowButton[] = {{24, 24}, {30, 30}, {39, 39}};
    switch (picture) {
    case CidPicture::Background:
        return kBackground[s];
    case CidPicture::TitleIcon:
    case CidPicture::TitleIconLogo:
        return kIcon[s];
    case CidPicture::Close:
        return kClose[s];
    case CidPicture::Address:
    case CidPicture::Call:
    case CidPicture::Message:
        return kRowButton[s];
    default:
        break;
    }
    for (const SizedPicture &p : kSized)
        if (p.picture == picture)
            return p.cells[s];
    return {};
}

CidCell CidBadgeCell(int nSizeIndex)
{
    static constexpr CidCell kBadge[] = {{50, 16}, {55, 17}, {62, 20}};
    return kBadge[ClampSize(nSizeIndex)];
}

// Colours are in the order header, band, light. Clamping makes an index above 6 use the colours of
// title 6 and a negative one those of title 0.
CidTheme CidThemeOf(int nTitleIndex)
{
    switch (ClampTitle(nTitleIndex)) {
    case 0:
        return {{0x5C, 0x5B, 0xD7}, {0x4B, 0x4A, 0xC4}, {0xFF, 0xFF, 0xFF}};
    case 4:
        return {{0x73, 0x48, 0xCC}, {0x60, 0x37, 0xB6}, {0xD3, 0xC4, 0xFF}};
    case 5:
        return {{0x33, 0xA2, 0xA5}, {0x1D, 0x88, 0x92}, {0x78, 0xF1, 0xDB}};
    case 6:
        return {{0x1F, 0xAA, 0x50}, {0x15, 0x94, 0x48}, {0x8D, 0xF0, 0x9D}};
    // Titles 1 to 3 share these colours, just as they share one Background number per size.
    default:
        return {{0xD4, 0x59, 0x9A}, {0xBD, 0x3F, 0x82}, {0xFF, 0xB9, 0xE9}};
    }
}

CidFont CidFontOf(CidText text, int nSizeIndex)
{
    const int s = ClampSize(nSizeIndex);
    // This local Row hides the file's Row alias inside the function.
    struct Row {
        CidText text;
        int heights[3];
        int weight;
    };
    static constexpr Row kFonts[] = {
        {CidText::Time, {12, 13, 14}, 400},     {CidText::Marquee, {18, 24, 31}, 700},
        {CidText::Company, {11, 12, 16}, 400},  {CidText::OwnLine, {12, 12, 18}, 700},
        {CidText::MemoCount, {11, 12, 18}, 700}, {CidText::MemoTime, {11, 12, 16}, 400},
        {CidText::Memo, {11, 12, 16}, 400},     {CidText::CallEnd, {11, 13, 16}, 600},
    };
    for (const Row &row : kFonts)
        if (row.text == text)
            return {row.heights[s], row.weight};
    // Each CidText value has a row above, so only a newly added one gets here, with height 0 and
    // weight 400.
    return {};
}
