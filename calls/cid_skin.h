// The native popup's pictures and colours by size index (0..2) and title
// index (0..6). Pictures are the files "cid_<number>.png" that
// resources/skin/make_cid_skins.sh draws; button pictures are strips of four
// cells (normal, hover, pressed, disabled).
#pragma once

#include <string>

enum class CidPicture {
    Background,
    TitleIcon,
    TitleIconLogo,
    Close,          // 1012
    Address,        // 1013
    Call,           // 1098
    Message,        // 1085
    NormalState,    // 1086
    RecordStart,    // 1231
    RecordStop,
    AllMemo,        // 1097
    Memo,           // 1099
    AllSms,         // 1100
    Prev,           // 1101
    Next,           // 1102
    Details,        // 1203
    Mms,            // 1204
    RecordHistory,  // 1014
    MemoCheck,      // 1103
    Extend,         // 1340
    ForceEnd,       // 1339
    RecordingMarker,
};

// Resource number of a picture; outgoing selects the outgoing variant where
// there is one (recording history, call-end buttons, marker). 0 when none.
unsigned CidPictureId(CidPicture picture, int nSizeIndex, int nTitleIndex, bool outgoing = false);
// Resource number of the state badge; 0 from state 12 on.
unsigned CidBadgeId(int nSizeIndex, int nDisplayState);
// The file of a resource number.
std::string CidSkinFile(unsigned id);

// One cell of a picture (the whole picture for the single ones).
struct CidCell {
    int width = 0;
    int height = 0;
};
CidCell CidPictureCell(CidPicture picture, int nSizeIndex);
CidCell CidBadgeCell(int nSizeIndex);

struct CidRgb {
    unsigned char r = 0, g = 0, b = 0;
    bool operator==(const CidRgb &) const = default;
};
struct CidTheme {
    CidRgb header;
    CidRgb band;
    CidRgb light;
};
CidTheme CidThemeOf(int nTitleIndex);

// Text boxes of the popup with their font heights per size.
enum class CidText { Time, Marquee, Company, OwnLine, MemoCount, MemoTime, Memo, CallEnd };
struct CidFont {
    int height = 0;
    int weight = 400;
};
CidFont CidFontOf(CidText text, int nSizeIndex);
