// The clicks the caller popup pages may send: every element id the popup
// answers, from our own pages only, without values.
#pragma once

#include "web_bridge.h"

#include <vector>

// The page's drag area was pressed: the window follows the pointer.
inline constexpr char kCidDragEvent[] = "cidWindowDrag";

const std::vector<BridgeEventRule> &CidHtmlPageEvents();
