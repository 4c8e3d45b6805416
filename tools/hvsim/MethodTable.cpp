/*
 * Keeps the registered methods in the order they were added and checks a call's JSON arguments
 * against the kinds its entry declares. The pointer Find returns leads into the vector, so a later
 * Add may leave it dangling. CheckArgs tests for an array, then the count, then each kind, and
 * stops with BadRequest at the first mismatch.
 */
#include "MethodTable.h"

#include "SimError.h"

#include <limits>
#include <stdexcept>

namespace hvsim {

void MethodTable::Add(MethodSpec entry)
{
    if (Find(entry.name))
        throw std::logic_error("method registered twice: " + entry.name);
    m_methods.push_back(std::move(entry));
}

const MethodSpec *MethodTable::Find(std::string_view name) const
{
    for (const MethodSpec &m : m_methods)
        if (m.name == name)
            return &m;
    return nullptr;
}

namespace {
const char *KindName(ArgKind kind)
{
    switch (kind) {
    case ArgKind::Long:
        return "a long (32-bit integer)";
    case ArgKind::Short:
        return "a short (16-bit integer)";
    case ArgKind::Text:
        return "a text";
    case ArgKind::Object:
        return "a result object";
    }
    return "?";
}

bool Fits(const Json::Value &v, ArgKind kind)
{
    switch (kind) {
    case ArgKind::Long:
        return v.isInt() && !v.isBool();
    case ArgKind::Short:
        // isInt has already limited the value to 32 bits, so asInt cannot throw and the range
        // alone decides: 32767 fits, 32768 does not.
        return v.isInt() && !v.isBool() && v.asInt() >= std::numeric_limits<int16_t>::min() &&
               v.asInt() <= std::numeric_limits<int16_t>::max();
    case ArgKind::Text:
        return v.isString();
    case ArgKind::Object:
        return v.isObject();
    }
    return false;
}
} // namespace

void CheckArgs(const MethodSpec &entry, const Json::Value &args)
{
    if (!args.isArray())
        throw BadRequest("\"args\" must be an array");
    // Equal sizes let the loop below index entry.args with positions of args.
    if (args.size() != entry.args.size())
        throw BadRequest(entry.name + " takes " + std::to_string(entry.args.size()) + " argument(s), got " +
                         std::to_string(args.size()));
    for (Json::ArrayIndex i = 0; i < args.size(); ++i)
        if (!Fits(args[i], entry.args[i]))
            throw BadRequest(entry.name + " argument " + std::to_string(i + 1) + " must be " + KindName(entry.args[i]));
}

} // namespace hvsim
