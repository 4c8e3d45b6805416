// The script every page of a web window receives before its own scripts:
// element clicks and window.external calls become one message to the
// program, carrying only the element texts the window's table names.
#pragma once

#include "web_bridge.h"

#include <string>
#include <vector>

// handlerName is the window's message handler; methods are the ids that
// pages call as window.external.<id>() instead of clicking an element.
// clickToken, when given, goes only with clicks the browser marks as the
// user's own (never with a script's click or call), so the program can tell
// them apart; the page's scripts cannot read it.
std::string BuildBridgeShim(const std::string &handlerName, const std::vector<BridgeEventRule> &table,
                            const std::vector<std::string> &methods, const std::string &clickToken = {});
