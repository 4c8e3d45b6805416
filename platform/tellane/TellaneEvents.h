// The control's events as data: which events there are (name, DISPID,
// parameter kinds), one decoded event, and the conversions between the wire's
// event JSON, that data and a call on an ITellaneEvents sink.
//
// The parameter kinds are read off the sink's method signatures, so the table
// and ITellaneEvents cannot disagree.
#pragma once

#include "ITellaneEvents.h"
#include "TellaneLog.h"
#include "TellaneValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Json {
class Value;
}

enum class TellaneEventId {
    Connect,
    CID,
    CTC,
    Login,
    CON,
    SyncCallMemo,
    SyncAddressGroup,
    SyncAddressData,
    AddinCall,
    FaxRecv,
    FaxSendDetail,
    FaxRecvDetail,
    ChangePasswd,
    MMS,
    CallTerminate,
    Record,
    DTC,
    SyncRecord,
    V2Summary,
    V2CallTerminate,
    V2CallTerminateExtend,
};

struct TellaneEvent {
    TellaneEventId id;
    // Of the kinds of the event's parameters, in order.
    std::vector<TellaneArg> args;

    friend bool operator==(const TellaneEvent &, const TellaneEvent &) = default;
};

using TellaneEventDeliverFn = void (*)(ITellaneEvents &, const std::vector<TellaneArg> &);

struct TellaneEventInfo {
    TellaneEventId id;
    std::string_view name;
    int dispid;
    // TellaneArgKind letters, e.g. "ltttt".
    std::string_view argKinds;
    // Calls the sink's method; the arguments must match argKinds.
    TellaneEventDeliverFn deliver;
};

namespace tellane_event_detail {

template <class T> struct KindLetter;
template <> struct KindLetter<int16_t> {
    static constexpr char value = 's';
};
template <> struct KindLetter<int32_t> {
    static constexpr char value = 'l';
};
template <> struct KindLetter<const std::string &> {
    static constexpr char value = 't';
};
template <> struct KindLetter<const HVDObject &> {
    static constexpr char value = 'd';
};

template <class Fn> struct Signature;
template <class... P> struct Signature<void (ITellaneEvents::*)(P...)> {
    static constexpr std::array<char, sizeof...(P)> kinds = {KindLetter<P>::value...};
    using Values = std::tuple<std::remove_cvref_t<P>...>;
};

template <auto Fn> inline constexpr auto kKinds = Signature<decltype(Fn)>::kinds;

template <auto Fn, std::size_t... I>
void DeliverAt(ITellaneEvents &sink, const std::vector<TellaneArg> &args, std::index_sequence<I...>)
{
    using Values = typename Signature<decltype(Fn)>::Values;
    (sink.*Fn)(std::get<std::tuple_element_t<I, Values>>(args[I])...);
}

template <auto Fn> void Deliver(ITellaneEvents &sink, const std::vector<TellaneArg> &args)
{
    DeliverAt<Fn>(sink, args, std::make_index_sequence<kKinds<Fn>.size()>{});
}

template <auto Fn> constexpr TellaneEventInfo Entry(TellaneEventId id, std::string_view name, int dispid)
{
    return {id, name, dispid, std::string_view(kKinds<Fn>.data(), kKinds<Fn>.size()), &Deliver<Fn>};
}

} // namespace tellane_event_detail

// In the order of TellaneEventId.
inline constexpr std::array kTellaneEvents = {
    tellane_event_detail::Entry<&ITellaneEvents::OnConnect>(TellaneEventId::Connect, "Connect", 1),
    tellane_event_detail::Entry<&ITellaneEvents::OnCID>(TellaneEventId::CID, "CID", 2),
    tellane_event_detail::Entry<&ITellaneEvents::OnCTC>(TellaneEventId::CTC, "CTC", 4),
    tellane_event_detail::Entry<&ITellaneEvents::OnLogin>(TellaneEventId::Login, "Login", 5),
    tellane_event_detail::Entry<&ITellaneEvents::OnCON>(TellaneEventId::CON, "CON", 6),
    tellane_event_detail::Entry<&ITellaneEvents::OnSyncCallMemo>(TellaneEventId::SyncCallMemo, "SyncCallMemo", 9),
    tellane_event_detail::Entry<&ITellaneEvents::OnSyncAddressGroup>(TellaneEventId::SyncAddressGroup,
                                                                     "SyncAddressGroup", 10),
    tellane_event_detail::Entry<&ITellaneEvents::OnSyncAddressData>(TellaneEventId::SyncAddressData, "SyncAddressData",
                                                                    11),
    tellane_event_detail::Entry<&ITellaneEvents::OnAddinCall>(TellaneEventId::AddinCall, "AddinCall", 12),
    tellane_event_detail::Entry<&ITellaneEvents::OnFaxRecv>(TellaneEventId::FaxRecv, "FaxRecv", 13),
    tellane_event_detail::Entry<&ITellaneEvents::OnFaxSendDetail>(TellaneEventId::FaxSendDetail, "FaxSendDetail", 14),
    tellane_event_detail::Entry<&ITellaneEvents::OnFaxRecvDetail>(TellaneEventId::FaxRecvDetail, "FaxRecvDetail", 15),
    tellane_event_detail::Entry<&ITellaneEvents::OnChangePasswd>(TellaneEventId::ChangePasswd, "ChangePasswd", 16),
    tellane_event_detail::Entry<&ITellaneEvents::OnMMS>(TellaneEventId::MMS, "MMS", 17),
    tellane_event_detail::Entry<&ITellaneEvents::OnCallTerminate>(TellaneEventId::CallTerminate, "CallTerminate", 18),
    tellane_event_detail::Entry<&ITellaneEvents::OnRecord>(TellaneEventId::Record, "Record", 19),
    tellane_event_detail::Entry<&ITellaneEvents::OnDTC>(TellaneEventId::DTC, "DTC", 20),
    tellane_event_detail::Entry<&ITellaneEvents::OnSyncRecord>(TellaneEventId::SyncRecord, "SyncRecord", 21),
    tellane_event_detail::Entry<&ITellaneEvents::OnV2Summary>(TellaneEventId::V2Summary, "V2Summary", 27),
    tellane_event_detail::Entry<&ITellaneEvents::OnV2CallTerminate>(TellaneEventId::V2CallTerminate, "V2CallTerminate",
                                                                    28),
    tellane_event_detail::Entry<&ITellaneEvents::OnV2CallTerminateExtend>(TellaneEventId::V2CallTerminateExtend,
                                                                          "V2CallTerminateExtend", 29),
};

const TellaneEventInfo &TellaneEventInfoOf(TellaneEventId id);
// Null for a name that is not one of the events.
const TellaneEventInfo *FindTellaneEvent(std::string_view name);

// The event whose sink method is Fn, e.g. TellaneEventIdOf<&ITellaneEvents::OnLogin>().
template <auto Fn> constexpr TellaneEventId TellaneEventIdOf()
{
    for (const TellaneEventInfo &info : kTellaneEvents) {
        if (info.deliver == &tellane_event_detail::Deliver<Fn>)
            return info.id;
    }
    throw "not an ITellaneEvents method of the table";
}

// An event built as the sink method Fn would receive it; each argument is
// converted to its parameter's type, e.g.
//   MakeTellaneEvent<&ITellaneEvents::OnMMS>("0101", "0102", "hi", "77", 1, "200", 2)
template <auto Fn, class... A> TellaneEvent MakeTellaneEvent(A &&...a)
{
    using Values = typename tellane_event_detail::Signature<decltype(Fn)>::Values;
    static_assert(sizeof...(A) == std::tuple_size_v<Values>, "wrong number of event arguments");
    constexpr TellaneEventId id = TellaneEventIdOf<Fn>();
    Values values(std::forward<A>(a)...);
    return std::apply([](auto &...v) { return TellaneEvent{id, {TellaneArg(std::move(v))...}}; }, values);
}

// One element of the wire's "events" list ({"name", "dispid", "args"}; "seq"
// is the poller's business) as an event. Nullopt, with a WARN, for an unknown
// name, a DISPID that is not the name's, or arguments of the wrong count or
// kind. A text argument may be null (it reads as ""); numbers must be integral
// and within the range of their kind.
std::optional<TellaneEvent> DecodeTellaneEvent(const Json::Value &v, const TellaneLogHook &log);
// The wire form of an event, with its seq.
Json::Value EncodeTellaneEvent(const TellaneEvent &event, int64_t seq);
// Calls the sink's method. False (and no call) when the arguments do not match
// the event's kinds.
bool DeliverTellaneEvent(const TellaneEvent &event, ITellaneEvents &sink);
