// What the call and message event handlers share: reading the numbers an
// event carries as text, the withheld-number rule, and the windows that
// stand in while none are set (headless runs).
#pragma once

#include "ICallEventViews.h"
#include "ICidPopups.h"
#include "UserPhoneInfo.h"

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

// The event's number of one of the user's lines as the user knows it: the
// line's operator number becomes the line's own (line may be null).
std::string UserLineNumber(const std::string &number, const CUserPhone_Info_Data *line);

// What stands in while no windows are set: nothing shows.
ICidPopups &NoCidPopups();
ICallEventViews &NoCallEventViews();
