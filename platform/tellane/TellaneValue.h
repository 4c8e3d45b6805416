// The values that cross the wire: a method's result (null, number, text, one
// result object, or a list of them) and the arguments of methods and events.
#pragma once

#include "HVDObject.h"
#include "TellaneLog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Json {
class Value;
}

// A list answer. Nullopt is "no data" (the control's empty or null answer),
// which callers treat differently from an empty list.
using HVDList = std::optional<std::vector<HVDObject>>;

// One argument of a method or an event, by kind: short, long, text, and (events
// only) a result object. The order of the alternatives is the order of
// TellaneArgKind.
using TellaneArg = std::variant<int16_t, int32_t, std::string, HVDObject>;

// The kind letters used in argument-kind strings such as "lttt".
enum class TellaneArgKind : char { Short = 's', Long = 'l', Text = 't', Object = 'd' };

TellaneArgKind KindOf(const TellaneArg &arg);
// True when the arguments have exactly the kinds of the string, in order.
bool ArgsMatchKinds(const std::vector<TellaneArg> &args, std::string_view kinds);
// Short and long as JSON numbers, text as a string, an object as its JSON.
Json::Value ArgToJson(const TellaneArg &arg);

class TellaneValue {
public:
    enum class Kind { Null, Number, Text, Object, List };

    TellaneValue() = default;
    static TellaneValue Number(int64_t n) { return TellaneValue(Variant(n)); }
    static TellaneValue Text(std::string s) { return TellaneValue(Variant(std::move(s))); }
    static TellaneValue Object(HVDObject o) { return TellaneValue(Variant(std::move(o))); }
    static TellaneValue List(std::vector<HVDObject> l) { return TellaneValue(Variant(std::move(l))); }
    // A list answer as a value: no data becomes null.
    static TellaneValue FromList(const HVDList &list);

    Kind GetKind() const { return static_cast<Kind>(m_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    // Null unless the value is of that kind.
    const int64_t *AsNumber() const { return std::get_if<int64_t>(&m_value); }
    const std::string *AsText() const { return std::get_if<std::string>(&m_value); }
    const HVDObject *AsObject() const { return std::get_if<HVDObject>(&m_value); }
    const std::vector<HVDObject> *AsList() const { return std::get_if<std::vector<HVDObject>>(&m_value); }
    // The same, for taking the value out: a recording's text or a book's
    // list is moved to its caller, not copied.
    std::string *AsText() { return std::get_if<std::string>(&m_value); }
    HVDObject *AsObject() { return std::get_if<HVDObject>(&m_value); }
    std::vector<HVDObject> *AsList() { return std::get_if<std::vector<HVDObject>>(&m_value); }

    // Anything that is not one of the shapes of the wire (a boolean, a
    // fraction, a number beyond 64 bits, a malformed object) becomes null with
    // a WARN; in a list, an element that is not a result object is left out
    // with a WARN and the others are kept.
    static TellaneValue FromJson(const Json::Value &v, const TellaneLogHook &log);
    Json::Value ToJson() const;

    friend bool operator==(const TellaneValue &a, const TellaneValue &b) { return a.m_value == b.m_value; }

private:
    using Variant = std::variant<std::monostate, int64_t, std::string, HVDObject, std::vector<HVDObject>>;
    explicit TellaneValue(Variant v) : m_value(std::move(v)) {}

    Variant m_value;
};
