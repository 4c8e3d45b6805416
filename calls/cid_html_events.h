// The clicks the caller popup pages may send: every element id the popup
// answers, from our own pages only, without values.
#pragma once

#include "web_bridge.h"

#include <vector>

const std::vector<BridgeEventRule> &CidHtmlPageEvents();
