// The wire between CTellaneSim (the operator control's stand-in inside the
// program) and the simulator tools/hvsim, on 127.0.0.1. HTTP/1.1 with JSON
// bodies (UTF-8), served with cpp-httplib; the program speaks it on a socket
// of its own (TellaneHttp.h), one connection per exchange.
//
// Every request carries the header "X-Tellane-Client: <client id>": a random
// id of 32 hex digits that one CTellaneSim makes when it is created. It names
// one control instance; the simulator keeps one event queue and at most one
// login per client id.
//
// Method calls
//   POST /tellane/call
//   {"method": "Login", "args": [1, "SERVICEKEY", "user", "password"]}
//   -> 200 {"result": <value>, "lastResult": <int>}
//   args are JSON numbers (short and long arguments) and strings (text and
//   64-bit record numbers, which travel as decimal text).
//   <value> is one of:
//     a number                       a long or short result
//     a string                       a text result
//     null                           no result, or "no data"
//     {"type": "HVDValueData", "props": {"name": value, ...}}
//                                    one result object; property values are
//                                    numbers or strings
//     [object, object, ...]          a list of result objects ([] is an empty
//                                    list, which is not the same as null)
//   lastResult is what GetLastResult answers after this call: 200 after a
//   success, the detail of the failure otherwise.
//   -> 400 {"error": "..."}  malformed JSON, unknown method, wrong arguments
//   -> 413 {"error": "..."}  a body over kMaxBodyBytes
//
// Events
//   GET /tellane/events?after=<seq>&wait=<milliseconds>
//   -> 200 {"events": [{"seq": 7, "name": "Login", "dispid": 5,
//                       "args": [200]}, ...]}
//   A long poll: answers at once when the client has events with a seq above
//   <seq>, otherwise when one arrives or after wait ms (at most
//   kMaxEventWaitMs) with an empty list. seq numbers grow by one per client.
//   Event args follow the event's parameter kinds: numbers for long and
//   short, strings for text, and for a dispatch parameter a result object as
//   above. A client needs one poll at a time: a newer poll answers the
//   client's older one at once.
//   -> 503 {"error": "..."}  too many polls of other clients wait already
//   One answer is at most kMaxEventsReplyBytes long: the simulator leaves
//   later events to the next poll rather than answer longer, and the control
//   drops a longer answer unread. One event, as JSON, is at most
//   kMaxEventBytes: the simulator queues no longer one and the control drops
//   it.
//
// Leaving
//   POST /tellane/leave   (no body)
//   -> 200 {"loggedOut": true|false}
//   The control instance goes away with its program: its login ends (no
//   Login event follows; nobody would read it). A login whose client neither
//   calls nor polls for longer than the simulator's bound (default 60 s)
//   ends too, with Login [300].
//
// Administration (the simulator's own commands, also `hvsim <command>`)
//   POST /admin/<command>   JSON body, see tools/hvsim.
#pragma once

#include <cstddef>

namespace tellane_wire {

inline constexpr const char* kClientHeader = "X-Tellane-Client";
inline constexpr const char* kCallPath = "/tellane/call";
inline constexpr const char* kEventsPath = "/tellane/events";
inline constexpr const char* kLeavePath = "/tellane/leave";
inline constexpr const char* kAdminPrefix = "/admin/";
inline constexpr std::size_t kMaxBodyBytes = 1 << 20;
inline constexpr int kMaxEventWaitMs = 30000;
inline constexpr std::size_t kMaxEventsReplyBytes = 4u << 20;
inline constexpr std::size_t kMaxEventBytes = 256u << 10;

}  // namespace tellane_wire
