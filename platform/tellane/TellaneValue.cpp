/*
 * Translates between the control's typed values and the JSON on the wire, in both directions.
 * Arguments are checked against a string of kind letters and go out as JSON, while results come in
 * through a conversion that degrades bad input to null with a warning instead of failing. Both
 * variants are told apart by their index, so the order of their alternatives is part of the
 * contract.
 */
#include "TellaneValue.h"

#include <json/value.h>

TellaneArgKind KindOf(const TellaneArg &arg)
{
    // Indexed by the variant's position: a new or moved alternative in TellaneArg needs the same
    // change here, or kinds are reported wrongly.
    static constexpr TellaneArgKind kKinds[] = {TellaneArgKind::Short, TellaneArgKind::Long, TellaneArgKind::Text,
                                                TellaneArgKind::Object};
    return kKinds[arg.index()];
}

bool ArgsMatchKinds(const std::vector<TellaneArg> &args, std::string_view kinds)
{
    // Must come first, since the loop indexes kinds by the argument's position.
    if (args.size() != kinds.size())
        return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (static_cast<char>(KindOf(args[i])) != kinds[i])
            return false;
    }
    return true;
}

Json::Value ArgToJson(const TellaneArg &arg)
{
    if (const auto *s = std::get_if<int16_t>(&arg))
        return Json::Value(static_cast<Json::Int>(*s));
    if (const auto *l = std::get_if<int32_t>(&arg))
        return Json::Value(static_cast<Json::Int>(*l));
    if (const auto *t = std::get_if<std::string>(&arg))
        return Json::Value(*t);
    // Only the object alternative is left; std::get would throw on another.
    return std::get<HVDObject>(arg).ToJson();
}

TellaneValue TellaneValue::FromList(const HVDList &list)
{
    // An engaged but empty list stays a list, so "no entries" and "no data" remain distinct.
    return list ? List(*list) : TellaneValue();
}

TellaneValue TellaneValue::FromJson(const Json::Value &v, const TellaneLogHook &log)
{
    switch (v.type()) {
    case Json::nullValue:
        return {};
    case Json::stringValue:
        return Text(v.asString());
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        // A real with a whole value passes, so 1e3 gives 1000; 2.5 and 9223372036854775808 (one
        // above the signed limit) do not.
        if (v.isIntegral() && v.isInt64())
            return Number(v.asInt64());
        TellaneWarn(log, "result number is not a 64-bit integer; taken as no result");
        return {};
    case Json::objectValue:
        if (auto obj = HVDObject::FromJson(v, log))
            return Object(std::move(*obj));
        return {};
    case Json::arrayValue: {
        std::vector<HVDObject> list;
        list.reserve(v.size());
        for (const Json::Value &element : v) {
            if (auto obj = HVDObject::FromJson(element, log))
                list.push_back(std::move(*obj));
            else
                TellaneWarn(log, "list element left out");
        }
        return List(std::move(list));
    }
    case Json::booleanValue:
        break;
    }
    TellaneWarn(log, "result is not null, a number, a text, an object or a list; taken as no result");
    return {};
}

Json::Value TellaneValue::ToJson() const
{
    switch (GetKind()) {
    case Kind::Null:
        return Json::Value(Json::nullValue);
    case Kind::Number:
        return Json::Value(static_cast<Json::Int64>(*AsNumber()));
    case Kind::Text:
        return Json::Value(*AsText());
    case Kind::Object:
        return AsObject()->ToJson();
    case Kind::List: {
        Json::Value list(Json::arrayValue);
        for (const HVDObject &obj : *AsList())
            list.append(obj.ToJson());
        return list;
    }
    }
    return Json::Value(Json::nullValue);
}
