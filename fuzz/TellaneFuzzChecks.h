// Checks the tellane fuzz targets share: every typed read of a result
// object, and the round trip of a value through its wire form.
#pragma once

#include "FuzzInput.h"
#include "HVDObject.h"
#include "TellaneValue.h"

#include <json/value.h>

namespace fuzz {

// Reads every property through every typed reader, and a property that is
// not there; each must answer without throwing.
inline void ReadEveryProperty(const HVDObject &object)
{
    for (const auto &[name, value] : object.Props()) {
        (void)value;
        (void)object.GetText(name);
        (void)object.GetInt64(name);
        (void)object.GetLong(name);
        (void)object.GetShort(name);
    }
    (void)object.GetText("\x01missing");
    (void)object.GetInt64("\x01missing");
}

// What was read from the wire must write back to the same value.
inline void CheckRoundTrip(const TellaneValue &value)
{
    const TellaneValue again = TellaneValue::FromJson(value.ToJson(), nullptr);
    Require(again == value, "a result value does not survive its own wire form");
}

} // namespace fuzz
