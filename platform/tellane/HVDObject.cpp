#include "HVDObject.h"

#include <json/value.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

bool NameBefore(const std::pair<std::string, HVDObject::Property> &prop, std::string_view name)
{
    return prop.first < name;
}

} // namespace

HVDObject::HVDObject(std::string typeName, TellaneLogHook log)
    : m_strTypeName(std::move(typeName)), m_log(std::move(log))
{
}

HVDObject::HVDObject(std::string typeName, Properties props, TellaneLogHook log)
    : m_strTypeName(std::move(typeName)), m_props(std::move(props)), m_log(std::move(log))
{
}

const HVDObject::Property *HVDObject::Find(std::string_view name) const
{
    const auto it = std::lower_bound(m_props.begin(), m_props.end(), name, NameBefore);
    return it == m_props.end() || it->first != name ? nullptr : &it->second;
}

void HVDObject::Set(std::string name, Property value)
{
    const auto it = std::lower_bound(m_props.begin(), m_props.end(), name, NameBefore);
    if (it != m_props.end() && it->first == name)
        it->second = std::move(value);
    else
        m_props.emplace(it, std::move(name), std::move(value));
}

HVDObject &HVDObject::SetText(std::string name, std::string value)
{
    Set(std::move(name), Property(std::move(value)));
    return *this;
}

HVDObject &HVDObject::SetNumber(std::string name, int64_t value)
{
    Set(std::move(name), Property(value));
    return *this;
}

void HVDObject::Warn(std::string_view name, const char *problem) const
{
    TellaneWarn(m_log, m_strTypeName + " property \"" + std::string(name) + "\" " + problem);
}

std::string HVDObject::TakeText(std::string_view name)
{
    const auto it = std::lower_bound(m_props.begin(), m_props.end(), name, NameBefore);
    if (it != m_props.end() && it->first == name) {
        if (auto *text = std::get_if<std::string>(&it->second))
            return std::move(*text);
    }
    // Missing or a number: warned as a read would warn.
    return GetText(name);
}

std::string HVDObject::GetText(std::string_view name) const
{
    const Property *p = Find(name);
    if (!p) {
        Warn(name, "is missing");
        return {};
    }
    if (const auto *text = std::get_if<std::string>(p))
        return *text;
    Warn(name, "is a number, not a text");
    return {};
}

std::optional<int64_t> HVDObject::ReadNumber(std::string_view name, int64_t min, int64_t max) const
{
    const Property *p = Find(name);
    if (!p) {
        Warn(name, "is missing");
        return std::nullopt;
    }
    int64_t value = 0;
    if (const auto *number = std::get_if<int64_t>(p)) {
        value = *number;
    } else {
        const std::string &text = std::get<std::string>(*p);
        const char *end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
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
    if (!type.isString() || type.asString().empty() || !props.isObject()) {
        TellaneWarn(log, "result object lacks a \"type\" text or a \"props\" object");
        return std::nullopt;
    }
    HVDObject obj(type.asString(), log);
    for (auto it = props.begin(); it != props.end(); ++it) {
        const std::string name = it.name();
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
    for (const auto &[name, value] : m_props) {
        if (const auto *number = std::get_if<int64_t>(&value))
            props[name] = Json::Value(static_cast<Json::Int64>(*number));
        else
            props[name] = std::get<std::string>(value);
    }
    return v;
}
