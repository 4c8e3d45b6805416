/*
 * Turns event JSON into typed events and back, and passes typed events to a sink. The table
 * kTellaneEvents supplies the names, DISPIDs and parameter kinds for all of it. Decoding checks
 * name, DISPID, argument count and then each argument, and drops the whole event at the first
 * mismatch. Delivery checks the kinds again, since an event can also be built without the decoder.
 */
#include "TellaneEvents.h"

#include <json/value.h>

#include <limits>

namespace {

// Leaves out untouched when it returns false.
bool DecodeArg(const Json::Value &v, char kind, const TellaneLogHook &log, TellaneArg &out)
{
    switch (kind) {
    case 'l':
        // JsonCpp counts a real number without a fraction as integral: 5.0 is taken as 5, while
        // 5.5 and 2147483648 are refused.
        if (v.isIntegral() && v.isInt()) {
            out = static_cast<int32_t>(v.asInt());
            return true;
        }
        return false;
    case 's':
        // The range is tested before the cast, which would turn 32768 into -32768. isInt comes
        // before asInt because asInt throws on a number out of range.
        if (v.isIntegral() && v.isInt() && v.asInt() >= std::numeric_limits<int16_t>::min() &&
            v.asInt() <= std::numeric_limits<int16_t>::max()) {
            out = static_cast<int16_t>(v.asInt());
            return true;
        }
        return false;
    case 't':
        if (v.isString()) {
            out = v.asString();
            return true;
        }
        if (v.isNull()) {
            out = std::string();
            return true;
        }
        return false;
    case 'd':
        if (auto obj = HVDObject::FromJson(v, log)) {
            out = std::move(*obj);
            return true;
        }
        return false;
    }
    return false;
}

const char *KindName(char kind)
{
    switch (kind) {
    case 'l':
        return "long";
    case 's':
        return "short";
    case 't':
        return "text";
    case 'd':
        return "result object";
    }
    return "?";
}

} // namespace

const TellaneEventInfo &TellaneEventInfoOf(TellaneEventId id)
{
    // The id is used as an index without a check, so the table must keep the order of the enum.
    // CTC has value 2 and is the third row, though its DISPID is 4.
    return kTellaneEvents[static_cast<size_t>(id)];
}

const TellaneEventInfo *FindTellaneEvent(std::string_view name)
{
    for (const TellaneEventInfo &info : kTellaneEvents) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}

std::optional<TellaneEvent> DecodeTellaneEvent(const Json::Value &v, const TellaneLogHook &log)
{
    // isObject must come first: looking up a name in a value such as a number or a list throws.
    if (!v.isObject() || !v["name"].isString()) {
        TellaneWarn(log, "event without a name; dropped");
        return std::nullopt;
    }
    const std::string name = v["name"].asString();
    const TellaneEventInfo *info = FindTellaneEvent(name);
    if (!info) {
        TellaneWarn(log, "unknown event \"" + name + "\"; dropped");
        return std::nullopt;
    }
    const Json::Value &dispid = v["dispid"];
    // A missing DISPID reads as null and is let through; one that is present must match, so CTC
    // with 5 is dropped.
    if (!dispid.isNull() && !(dispid.isIntegral() && dispid.isInt() && dispid.asInt() == info->dispid)) {
        TellaneWarn(log, "event " + name + ": DISPID is not " + std::to_string(info->dispid) + "; dropped");
        return std::nullopt;
    }
    const Json::Value &args = v["args"];
    // A missing list reads as null and fails here. The equal counts also keep the index into
    // argKinds below within range.
    if (!args.isArray() || args.size() != info->argKinds.size()) {
        TellaneWarn(log,
                    "event " + name + ": expected " + std::to_string(info->argKinds.size()) + " arguments; dropped");
        return std::nullopt;
    }
    TellaneEvent event{info->id, {}};
    event.args.resize(info->argKinds.size());
    for (Json::ArrayIndex i = 0; i < args.size(); ++i) {
        const char kind = info->argKinds[i];
        if (!DecodeArg(args[i], kind, log, event.args[i])) {
            TellaneWarn(log, "event " + name + ": argument " + std::to_string(i + 1) + " is not a " + KindName(kind) +
                                 "; dropped");
            return std::nullopt;
        }
    }
    return event;
}

Json::Value EncodeTellaneEvent(const TellaneEvent &event, int64_t seq)
{
    const TellaneEventInfo &info = TellaneEventInfoOf(event.id);
    Json::Value v(Json::objectValue);
    v["seq"] = Json::Value(static_cast<Json::Int64>(seq));
    v["name"] = std::string(info.name);
    v["dispid"] = info.dispid;
    // The assignment returns the member stored in v, so the arguments are appended there and not
    // to a copy.
    Json::Value &args = v["args"] = Json::Value(Json::arrayValue);
    for (const TellaneArg &arg : event.args)
        args.append(ArgToJson(arg));
    return v;
}

bool DeliverTellaneEvent(const TellaneEvent &event, ITellaneEvents &sink)
{
    // Must come before the table lookup, which does not check its index. A negative id becomes a
    // huge size_t and is refused too.
    if (static_cast<size_t>(event.id) >= kTellaneEvents.size())
        return false;
    const TellaneEventInfo &info = TellaneEventInfoOf(event.id);
    // The deliver function indexes the arguments and calls std::get on them: too short a list
    // would be read past its end, and a wrong kind would throw.
    if (!ArgsMatchKinds(event.args, info.argKinds))
        return false;
    info.deliver(sink, event.args);
    return true;
}
