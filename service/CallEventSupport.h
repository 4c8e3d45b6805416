// What the call and message event handlers share: reading the numbers an
// event carries as text, the withheld-number rule, and the windows that
// stand in while none are set (headless runs).
#pragma once

#include "ICallEventViews.h"
#include "ICidPopups.h"

#include <cstdint>
#include <optional>
#include <string>

// An event's decimal text: "" is 0, as the control's empty value means; a
// text that is not a decimal number within the type (or, for a record
// number, below 0) is nullopt: the event is malformed and must be dropped.
std::optional<int> ReadEventInt(const std::string &text);
std::optional<int64_t> ReadEventRecordNo(const std::string &text);

// A number that is not empty but keeps fewer than two digits is a withheld
// caller: it is shown as withheldText. Other numbers come back as they are.
std::string ApplyWithheldNumber(const std::string &number, const std::string &withheldText);

// What stands in while no windows are set: nothing shows.
ICidPopups &NoCidPopups();
ICallEventViews &NoCallEventViews();
