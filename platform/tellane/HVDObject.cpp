/*
 * Keeps one result object as a single byte buffer plus a list of slots sorted by name, each slot
 * saying where its name and value lie in the buffer. Construction, the builders and FromJson write
 * through Append, which only adds bytes at the end; every lookup goes through the binary search of
 * FindSlot, so the sorted order has to hold at all times. The typed number readers share
 * ReadNumber, which checks kind, syntax and range and turns a failure into a warning and an empty
 * result. ToJson and FromJson carry the same properties to and from the wire form.
 */
#include "HVDObject.h"

#include <json/value.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

std::size_t ValueBytes(const HVDObject::Property &value)
{
    const auto *text = std::get_if<std::string>(&value);
    return text ? text->size() : sizeof(int64_t);
}

} // namespace

HVDObject::HVDObject(std::string typeName, TellaneLogHook log)
    : m_strTypeName(std::move(typeName)), m_log(std::move(log))
{
}

HVDObject::HVDObject(std::string typeName, Properties props, TellaneLogHook log)
    : m_strTypeName(std::move(typeName)), m_log(std::move(log))
{
    // Sums the exact size first, so the buffer is allocated once: a number "id" and a text "name"
    // of "abc" need 2+8+4+3 = 17 bytes.
    std::size_t nBytes = 0;
    for (const auto &[name, value] : props)
        nBytes += name.size() + ValueBytes(value);
    m_bytes.reserve(nBytes);
    m_slots.reserve(props.size());
    for (const auto &[name, value] : props) {
        // Slots are taken in the order given, without sorting; unsorted props would make FindSlot
        // miss names that are present.
        m_slots.emplace_back();
        Append(m_slots.back(), name, value);
    }
}

// Slots hold offsets, not pointers, so they survive growth of m_bytes and copying of the object.
// The offsets are 32 bits wide, which bounds the buffer to 4 GiB.
void HVDObject::Append(Slot &slot, std::string_view name, const Property &value)
{
    slot.nNameAt = static_cast<uint32_t>(m_bytes.size());
    slot.nNameLength = static_cast<uint32_t>(name.size());
    m_bytes.append(name);
    slot.nValueAt = static_cast<uint32_t>(m_bytes.size());
    if (const auto *text = std::get_if<std::string>(&value)) {
        slot.bText = true;
        slot.nValueLength = static_cast<uint32_t>(text->size());
        m_bytes.append(*text);
    } else {
        const int64_t number = std::get<int64_t>(value);
        slot.bText = false;
        slot.nValueLength = sizeof number;
        char raw[sizeof number];
        // Copied bytewise because a value can start at an unaligned offset; NumberOf reads it back
        // the same way.
        std::memcpy(raw, &number, sizeof number);
        m_bytes.append(raw, sizeof number);
    }
}

std::string_view HVDObject::NameOf(const Slot &slot) const
{
    return std::string_view(m_bytes).substr(slot.nNameAt, slot.nNameLength);
}

// The view points into m_bytes and ends with the next Append. For a number slot it gives the eight
// raw bytes, which operator== relies on.
std::string_view HVDObject::TextOf(const Slot &slot) const
{
    return std::string_view(m_bytes).substr(slot.nValueAt, slot.nValueLength);
}

int64_t HVDObject::NumberOf(const Slot &slot) const
{
    int64_t number = 0;
    std::memcpy(&number, m_bytes.data() + slot.nValueAt, sizeof number);
    return number;
}

HVDObject::Property HVDObject::ValueOf(const Slot &slot) const
{
    return slot.bText ? Property(std::string(TextOf(slot))) : Property(NumberOf(slot));
}

const HVDObject::Slot *HVDObject::FindSlot(std::string_view name) const
{
    const auto it = std::lower_bound(m_slots.begin(), m_slots.end(), name,
                                     [this](const Slot &slot, std::string_view n) { return NameOf(slot) < n; });
    // The search stops at the first name not below the one sought: with "a" and "c" held, "b"
    // stops at "c", hence the second test.
    return it == m_slots.end() || NameOf(*it) != name ? nullptr : &*it;
}

std::optional<HVDObject::Property> HVDObject::Find(std::string_view name) const
{
    const Slot *slot = FindSlot(name);
    if (!slot)
        return std::nullopt;
    return ValueOf(*slot);
}

HVDObject::Properties HVDObject::Props() const
{
    Properties props;
    props.reserve(m_slots.size());
    for (const Slot &slot : m_slots)
        props.emplace_back(std::string(NameOf(slot)), ValueOf(slot));
    return props;
}

void HVDObject::Set(std::string_view name, const Property &value)
{
    // The position found is also the insertion point, which keeps the slots sorted. Replacing a
    // value leaves the old name and value in m_bytes unused, and HeldBytes still counts them.
    const auto it = std::lower_bound(m_slots.begin(), m_slots.end(), name,
                                     [this](const Slot &slot, std::string_view n) { return NameOf(slot) < n; });
    // A value given again is written anew; the builders give few.
    if (it != m_slots.end() && NameOf(*it) == name)
        Append(*it, name, value);
    else
        Append(*m_slots.emplace(it), name, value);
}

HVDObject &HVDObject::SetText(std::string name, std::string value)
{
    Set(name, Property(std::move(value)));
    return *this;
}

HVDObject &HVDObject::SetNumber(std::string name, int64_t value)
{
    Set(name, Property(value));
    return *this;
}

void HVDObject::Warn(std::string_view name, const char *problem) const
{
    TellaneWarn(m_log, m_strTypeName + " property \"" + std::string(name) + "\" " + problem);
}

std::size_t HVDObject::HeldBytes() const
{
    // A short text lies inside its string; a longer one is held apart.
    const auto apart = [](const std::string &text) {
        // An empty string's capacity is what fits inside the string itself. Where that is 15, a
        // capacity of 15 adds nothing and one of 40 adds 41, with the terminator.
        return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
    };
    return sizeof(*this) + apart(m_strTypeName) + m_slots.capacity() * sizeof(Slot) + apart(m_bytes);
}

std::string HVDObject::TakeText(std::string_view name)
{
    // Copies the text, then sets only the slot's length to zero, so a second take gives "" without
    // a warning. A number property warns and stays as it was.
    std::string text = GetText(name);
    // Its bytes stay in the object until it is let go.
    if (const Slot *slot = FindSlot(name); slot && slot->bText)
        m_slots[static_cast<std::size_t>(slot - m_slots.data())].nValueLength = 0;
    return text;
}

std::string HVDObject::GetText(std::string_view name) const
{
    const Slot *slot = FindSlot(name);
    if (!slot) {
        Warn(name, "is missing");
        return {};
    }
    if (slot->bText)
        return std::string(TextOf(*slot));
    Warn(name, "is a number, not a text");
    return {};
}

bool operator==(const HVDObject &a, const HVDObject &b)
{
    if (a.m_strTypeName != b.m_strTypeName || a.m_slots.size() != b.m_slots.size())
        return false;
    // Both lists are sorted, so equal objects match index by index. Offsets are not compared,
    // since the order of building changes them; bText is, so an eight-byte text cannot equal a
    // number.
    for (std::size_t i = 0; i < a.m_slots.size(); ++i) {
        const HVDObject::Slot &x = a.m_slots[i];
        const HVDObject::Slot &y = b.m_slots[i];
        if (x.bText != y.bText || a.NameOf(x) != b.NameOf(y) || a.TextOf(x) != b.TextOf(y))
            return false;
    }
    return true;
}

std::optional<int64_t> HVDObject::ReadNumber(std::string_view name, int64_t min, int64_t max) const
{
    const Slot *slot = FindSlot(name);
    if (!slot) {
        Warn(name, "is missing");
        return std::nullopt;
    }
    int64_t value = 0;
    if (!slot->bText) {
        value = NumberOf(*slot);
    } else {
        const std::string_view text = TextOf(*slot);
        const char *end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character that does not fit, so "12a" leaves ptr short of
        // end and is refused, as are " 12" and "+12"; "-5" passes. A value beyond 64 bits sets ec
        // and gets this same warning.
        if (text.empty() || ec != std::errc() || ptr != end) {
            Warn(name, "is not a decimal number");
            return std::nullopt;
        }
    }
    if (value < min || value > max) {
        Warn(name, "is out of range");
        return std::nullopt;
    }
    return value;
}

int64_t HVDObject::GetInt64(std::string_view name) const
{
    return ReadNumber(name, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()).value_or(0);
}

int32_t HVDObject::GetLong(std::string_view name) const
{
    // The range check comes before the cast, so nothing is cut off: a text "40000" read by
    // GetShort exceeds 32767 and gives 0 with a warning. Only the log tells that from a stored 0.
    return static_cast<int32_t>(
        ReadNumber(name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()).value_or(0));
}

int16_t HVDObject::GetShort(std::string_view name) const
{
    return static_cast<int16_t>(
        ReadNumber(name, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()).value_or(0));
}

std::optional<HVDObject> HVDObject::FromJson(const Json::Value &v, const TellaneLogHook &log)
{
    if (!v.isObject()) {
        TellaneWarn(log, "result object is not a JSON object");
        return std::nullopt;
    }
    const Json::Value &type = v["type"];
    const Json::Value &props = v["props"];
    // isString is tested before asString, which throws for an object or array. A missing member
    // reads as null and fails here too.
    if (!type.isString() || type.asString().empty() || !props.isObject()) {
        TellaneWarn(log, "result object lacks a \"type\" text or a \"props\" object");
        return std::nullopt;
    }
    HVDObject obj(type.asString(), log);
    for (auto it = props.begin(); it != props.end(); ++it) {
        const std::string name = it.name();
        // A real with a whole value counts as integral, so 3.0 is kept as 3, while 2.5 or an
        // unsigned value above the int64_t maximum is left out.
        if (it->isString())
            obj.SetText(name, it->asString());
        else if (it->isIntegral() && it->isInt64())
            obj.SetNumber(name, it->asInt64());
        else
            obj.Warn(name, "is neither an integral number nor a text; left out");
    }
    return obj;
}

Json::Value HVDObject::ToJson() const
{
    Json::Value v(Json::objectValue);
    v["type"] = m_strTypeName;
    Json::Value &props = v["props"] = Json::Value(Json::objectValue);
    // Each property keeps its kind: a text "12" is written as a string, not a number, so FromJson
    // restores it as a text.
    for (const Slot &slot : m_slots) {
        const std::string name(NameOf(slot));
        if (slot.bText)
            props[name] = std::string(TextOf(slot));
        else
            props[name] = Json::Value(static_cast<Json::Int64>(NumberOf(slot)));
    }
    return v;
}
