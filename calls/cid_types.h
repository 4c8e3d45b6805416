// What the caller popups and their manager share: popup kinds, the posted
// messages of the popups, one call or message event as the facade hands it
// over, and what the manager needs to know of one of the user's lines.
#pragma once

#include "cid_event.h"

#include <cstdint>
#include <string>

// Posted by a popup to its manager: wParam the popup's id, lParam its class.
inline constexpr unsigned UM_CID_WINDOW_CLOSE = 0x405;
inline constexpr unsigned UM_CID_NORMAL_STATE = 0x41A;
inline constexpr int CID_CLASS_NATIVE = 1;
inline constexpr int CID_CLASS_HTML = 2;

// Popup classes of the option CidType.
inline constexpr int CIDTYPE_NATIVE = 1;
inline constexpr int CIDTYPE_HTML = 2;

// What the popups use of one of the user's lines.
struct CidLineInfo {
    int nUserPhoneState = -1;
    int nCallTermExecTime = -1;
    int nCallTermNotiTime = -1;
};

struct CidPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CidPoint &) const = default;
};

// A screen rectangle as left, top, right and bottom (right and bottom
// exclusive, as a work area is reported).
struct CidRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct CidSize {
    int width = 0;
    int height = 0;
    bool operator==(const CidSize &) const = default;
};
