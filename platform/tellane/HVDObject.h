// One result object of the operator control: a type name (the HVD* interface
// it is read through) and named properties, each a number or a text.
//
// The typed readers never throw: a property that is missing, of the other
// kind, or not a number in range reads as "" or 0, and the object reports it
// through its log hook as a WARN, so a malformed answer of the service shows
// in the log instead of ending the program.
#pragma once

#include "TellaneLog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Json {
class Value;
}

class HVDObject {
public:
    using Property = std::variant<int64_t, std::string>;
    // Sorted by name, each name once. A flat list rather than a tree: a
    // company book's answer holds a million properties, and a tree's nodes
    // took half again the memory of the list.
    using Properties = std::vector<std::pair<std::string, Property>>;

    HVDObject() = default;
    explicit HVDObject(std::string typeName, TellaneLogHook log = nullptr);
    // props sorted by name, each name once (the wire's reader makes them so).
    HVDObject(std::string typeName, Properties props, TellaneLogHook log);

    const std::string &TypeName() const { return m_strTypeName; }
    const Properties &Props() const { return m_props; }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Null when the property is missing.
    const Property *Find(std::string_view name) const;

    // Builders, for the fake, tests and the simulator; they chain.
    HVDObject &SetText(std::string name, std::string value);
    HVDObject &SetNumber(std::string name, int64_t value);

    // A text property; "" when missing or a number.
    std::string GetText(std::string_view name) const;
    // The same, moved out of the object (the property stays, empty): a reader
    // that makes its own record of an object it then lets go takes the
    // longest texts of a whole history's answer without copying them.
    std::string TakeText(std::string_view name);
    // A number property, or a text property holding a decimal number (64-bit
    // record numbers travel as text); 0 when missing, not numeric or out of
    // the result's range.
    int64_t GetInt64(std::string_view name) const;
    int32_t GetLong(std::string_view name) const;
    int16_t GetShort(std::string_view name) const;

    const TellaneLogHook &LogHook() const { return m_log; }
    void SetLogHook(TellaneLogHook log) { m_log = std::move(log); }

    // {"type": "HVDValueData", "props": {"name": 1, "other": "text"}}.
    // Nullopt (and a WARN) when v is not such an object; a property whose value
    // is neither an integral number nor a string is left out with a WARN, and
    // the others are kept.
    static std::optional<HVDObject> FromJson(const Json::Value &v, const TellaneLogHook &log);
    Json::Value ToJson() const;

    // Type and properties; the log hook does not take part.
    friend bool operator==(const HVDObject &a, const HVDObject &b)
    {
        return a.m_strTypeName == b.m_strTypeName && a.m_props == b.m_props;
    }

private:
    void Set(std::string name, Property value);
    std::optional<int64_t> ReadNumber(std::string_view name, int64_t min, int64_t max) const;
    void Warn(std::string_view name, const char *problem) const;

    std::string m_strTypeName;
    Properties m_props;
    TellaneLogHook m_log;
};
