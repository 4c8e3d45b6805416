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

// The bounds below are derived from the largest data the service's requests
// and answers carry at the counts and lengths the program allows, with room:
// what passes one is a peer's fault, never too much of the user's data.
//
// The counts: a personal book holds up to 30000 groups and entries, a
// company book 50000 (the largest book; one group may hold every entry, and
// a book list carries one group's entries); a history download asks for up
// to 30000 rows; the service keeps a recording's audio up to 64 MiB.
inline constexpr std::size_t kPersonalBookMaxItems = 30000;
inline constexpr std::size_t kCompanyBookMaxItems = 50000;
inline constexpr std::size_t kHistoryMaxRows = 30000;
inline constexpr std::size_t kRecordingMaxAudioBytes = 64u << 20;
// An entry's texts at the longest the entry window and the import take them,
// in code-page-949 bytes: name 30, four numbers 13 each, company and team
// 100 each, title 50, business 100, postal code 6, address and e-mail 100
// each, memo 256, birthday 8, related name 50, how known 256, recommender 100,
// favourite 256.
inline constexpr std::size_t kAddressTextsMaxBytes = 1564;
// A long message's text, in the same bytes.
inline constexpr std::size_t kLongMessageMaxBytes = 2000;
// On the wire a code-page byte takes at most two: a Korean syllable's two
// bytes take three in UTF-8, a quote, a backslash or a line end two once
// escaped. The room for an entry's or a row's names, numbers and times is
// counted on top.
inline constexpr std::size_t kWireBytesPerTextByte = 2;
// One entry of a book list (an HVDAddressData result object).
inline constexpr std::size_t kBookEntryMaxWireBytes = kWireBytesPerTextByte * kAddressTextsMaxBytes + 512;
// One entry of the personal backup document (its item, its four numbers'
// items and its link item, as XML inside the request's JSON text).
inline constexpr std::size_t kBackupEntryMaxWireBytes = kWireBytesPerTextByte * kAddressTextsMaxBytes + 2048;
// One message of a history list (an HVDSmsData result object).
inline constexpr std::size_t kMessageRowMaxWireBytes = kWireBytesPerTextByte * kLongMessageMaxBytes + 1024;

// A request: the largest is the personal backup document of a whole personal
// book (the service itself refuses more than 10000 entries, and says so).
inline constexpr std::size_t kMaxBodyBytes = kPersonalBookMaxItems * kBackupEntryMaxWireBytes;
// The answer to a call that carries a book, a history or a recording: the
// largest is one group's entries of a company book. (A shared book that the
// setting MAX_COUNT lets grow past 50000 fits as long as its entries' texts
// are not all at their limits.)
inline constexpr std::size_t kMaxBulkReplyBytes = kCompanyBookMaxItems * kBookEntryMaxWireBytes;
static_assert(kMaxBulkReplyBytes >= kHistoryMaxRows * kMessageRowMaxWireBytes);
// A recording travels as Base64 text.
static_assert(kMaxBulkReplyBytes >= (kRecordingMaxAudioBytes + (1u << 20)) / 3 * 4);
inline constexpr int kMaxEventWaitMs = 30000;
// A poll's answer: a whole book sent again comes in many answers.
inline constexpr std::size_t kMaxEventsReplyBytes = 4u << 20;
// One event: the longest carries an entry or a long message, a few
// kilobytes at most.
inline constexpr std::size_t kMaxEventBytes = 256u << 10;
static_assert(kMaxEventBytes >= 16 * kMessageRowMaxWireBytes);

}  // namespace tellane_wire
