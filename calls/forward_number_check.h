// The check of a forwarding number typed into a slot of the call-settings
// page: digits only, one of the 25 allowed prefixes, 9 to 11 digits; an
// emptied box clears the slot.
#pragma once

#include <string>

enum class ForwardNumberVerdict {
    Unchanged, // the slot holds these digits already: nothing to store
    Refused,   // `message` says why
    Store,     // store `digits` ("" clears the slot)
};

struct ForwardNumberCheck {
    ForwardNumberVerdict verdict = ForwardNumberVerdict::Store;
    std::string digits;
    std::string message;
};

// boxText: what the box holds; stored: the slot's number.
ForwardNumberCheck CheckForwardNumber(const std::string &boxText, const std::string &stored);
