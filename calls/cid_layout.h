// Positions of the native popup's controls for its size, kind and call-end
// area, from the sizes of the pictures they show.
#pragma once

#include "cid_buttons.h"

#include <map>

struct CidBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const CidBox &) const = default;
};

// Control ids of the popup.
enum CidControlId {
    IDC_CID_BADGE = 0xFFFF,
    IDC_CID_CLOSE = 1012,
    IDC_CID_ADDRESS = 1013,
    IDC_CID_RECORD_HISTORY = 1014,
    IDC_CID_COMPANY = 1019,
    IDC_CID_MEMO_TIME = 1020,
    IDC_CID_MEMO = 1021,
    IDC_CID_MEMO_COUNT = 1022,
    IDC_CID_MESSAGE = 1085,
    IDC_CID_NORMAL_STATE = 1086,
    IDC_CID_OWN_LINE = 1092,
    IDC_CID_TIME = 1094,
    IDC_CID_ALL_MEMO = 1097,
    IDC_CID_CALL = 1098,
    IDC_CID_MEMO_WRITE = 1099,
    IDC_CID_ALL_SMS = 1100,
    IDC_CID_PREV = 1101,
    IDC_CID_NEXT = 1102,
    IDC_CID_MEMO_CHECK = 1103,
    IDC_CID_TITLE_ICON = 1185,
    IDC_CID_MARQUEE = 1187,
    IDC_CID_DETAILS = 1203,
    IDC_CID_MMS = 1204,
    IDC_CID_RECORD = 1231,
    IDC_CID_FORCE_END = 1339,
    IDC_CID_EXTEND = 1340,
    IDC_CID_END_TEXT = 1341,
    IDC_CID_END_ELAPSED = 1342,
    IDC_CID_END_REMAIN = 1343,
    IDC_CID_END_SUFFIX = 1344,
    IDC_CID_MARKER = 1400,
};

struct CidLayoutInput {
    int nSizeIndex = 1;
    int nCidKind = 1;
    int nTitleIndex = 0;
    bool outgoing = false;
    int width = 340;   // client size
    int height = 290;
    CidButtons buttons;
    bool callEndArea = false;
    bool recordButtonVisible = false;
};

// Every control that the popup places, by id; controls that are hidden for
// this kind are left out.
std::map<int, CidBox> LayoutCid(const CidLayoutInput &in);
