// One result object of the operator control: a type name (the HVD* interface
// it is read through) and named properties, each a number or a text.
//
// The typed readers never throw: a property that is missing, of the other
// kind, or not a number in range reads as "" or 0, and the object reports it
// through its log hook as a WARN, so a malformed answer of the service shows
// in the log instead of ending the program.
#pragma once

#include "TellaneLog.h"

#include <cstddef>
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
    // Sorted by name, each name once: what the object is made of and gives.
    using Properties = std::vector<std::pair<std::string, Property>>;

    HVDObject() = default;
    explicit HVDObject(std::string typeName, TellaneLogHook log = nullptr);
    // props sorted by name, each name once (the wire's reader makes them so).
    HVDObject(std::string typeName, Properties props, TellaneLogHook log);

    const std::string &TypeName() const { return m_strTypeName; }
    // A copy of the properties, sorted by name.
    Properties Props() const;
    bool Has(std::string_view name) const { return FindSlot(name) != nullptr; }
    // Nullopt when the property is missing.
    std::optional<Property> Find(std::string_view name) const;

    // Builders, for the fake, tests and the simulator; they chain.
    HVDObject &SetText(std::string name, std::string value);
    HVDObject &SetNumber(std::string name, int64_t value);

    // A text property; "" when missing or a number.
    std::string GetText(std::string_view name) const;
    // The same, moved out of the object (the property stays, empty): a reader
    // that makes its own record of an object it then lets go.
    std::string TakeText(std::string_view name);
    // A number property, or a text property holding a decimal number (64-bit
    // record numbers travel as text); 0 when missing, not numeric or out of
    // the result's range.
    int64_t GetInt64(std::string_view name) const;
    int32_t GetLong(std::string_view name) const;
    int16_t GetShort(std::string_view name) const;

    // The bytes the object holds: itself, its properties' places, names and
    // values.
    std::size_t HeldBytes() const;

    const TellaneLogHook &LogHook() const { return m_log; }
    void SetLogHook(TellaneLogHook log) { m_log = std::move(log); }

    // {"type": "HVDValueData", "props": {"name": 1, "other": "text"}}.
    // Nullopt (and a WARN) when v is not such an object; a property whose value
    // is neither an integral number nor a string is left out with a WARN, and
    // the others are kept.
    static std::optional<HVDObject> FromJson(const Json::Value &v, const TellaneLogHook &log);
    Json::Value ToJson() const;

    // Type and properties; the log hook does not take part.
    friend bool operator==(const HVDObject &a, const HVDObject &b);

private:
    // Where one property's name and value lie in m_bytes; a number's value
    // is its eight bytes there. The properties are kept packed rather than as
    // a list of named values: a whole history's answer is tens of thousands
    // of objects of twenty properties, which as separate names and values
    // took five times the answer's own size.
    struct Slot {
        uint32_t nNameAt = 0;
        uint32_t nValueAt = 0;
        uint32_t nValueLength = 0;
        uint32_t nNameLength = 0;
        bool bText = false;
    };

    void Set(std::string_view name, const Property &value);
    void Append(Slot &slot, std::string_view name, const Property &value);
    const Slot *FindSlot(std::string_view name) const;
    std::string_view NameOf(const Slot &slot) const;
    std::string_view TextOf(const Slot &slot) const;
    int64_t NumberOf(const Slot &slot) const;
    Property ValueOf(const Slot &slot) const;
    std::optional<int64_t> ReadNumber(std::string_view name, int64_t min, int64_t max) const;
    void Warn(std::string_view name, const char *problem) const;

    std::string m_strTypeName;
    // Sorted by name, each name once.
    std::vector<Slot> m_slots;
    std::string m_bytes;
    TellaneLogHook m_log;
};
