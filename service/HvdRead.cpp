/*
 * Copies out a text property; a missing or differently typed one gives an empty string, with a
 * warning if warn is set.
 */
#include "HvdRead.h"

std::string ReadHvdText(const HVDObject &obj, std::string_view name, const ServiceWarnFn &warn)
{
    const std::optional<HVDObject::Property> p = obj.Find(name);
    if (const std::string *text = p ? std::get_if<std::string>(&*p) : nullptr)
        return *text;
    if (warn)
        warn("WARN. " + std::string(name) + (p ? " is not a text" : " is missing"));
    return {};
}
