// Reading a property of one of the control's result objects strictly: a
// property that is missing or of the other kind gives the null value and a
// WARN through warn (the service sent something the program cannot use).
#pragma once

#include "UserPhoneInfo.h"

#include <string>
#include <string_view>

std::string ReadHvdText(const HVDObject &obj, std::string_view name, const ServiceWarnFn &warn);
