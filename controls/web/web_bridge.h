// The page-to-program direction of a web window. Pages post one JSON text
// through the window's single message handler:
//   {"id": "<element id or method>", "values": {"<name>": "<text>", ...}}
// The window checks it against its table before anything acts on it: only
// the listed ids, only the listed values, each value in its kind.
#pragma once

#include "web_navigation.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

enum class BridgeValueKind {
    Digits, // reduced to its digits; up to maxBytes of them
    Index,  // a whole number within [min, max]; anything else refuses the event
    Text,   // any text without control characters, cut at maxBytes (UTF-8 safe)
};

struct BridgeValueRule {
    std::string name;
    BridgeValueKind kind = BridgeValueKind::Text;
    size_t maxBytes = 256;
    long long min = 0;
    long long max = 0;
};

struct BridgeEventRule {
    std::string id;
    // Remote pages (the configured host) may send only events marked so;
    // our own pages may send every event of the table.
    bool remoteAllowed = false;
    std::vector<BridgeValueRule> values;
    // Taken only from the user's own click on the element: never from a
    // script's click or call.
    bool userClickOnly = false;
};

struct BridgeRequest {
    std::string id;
    // Every value the rule names; a value the page did not send is empty.
    std::map<std::string, std::string> values;
};

// nullopt when the text is not a message (or is longer than the values the
// origin may send can make one), the id is not in the table, the origin may
// not send it, or a value breaks its rule; also for a rule that
// takes only the user's click when the message does not carry clickToken
// (the one the window gave its shim).
std::optional<BridgeRequest> ParseBridgeMessage(const std::string &message, WebOrigin origin,
                                                const std::vector<BridgeEventRule> &table,
                                                const std::string &clickToken = {});

// A fresh unguessable token for ParseBridgeMessage's clickToken (32 hex).
std::string NewBridgeClickToken();
