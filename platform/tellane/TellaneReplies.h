// The simulator's answers as the control reads them, apart from the
// exchange that brought them: a method call's answer and an event poll's
// answer. Any status and body give a reply or a refusal with a WARN.
#pragma once

#include "CTellaneInvoker.h"
#include "TellaneEvents.h"
#include "TellaneHttp.h"
#include "TellaneLog.h"

#include <cstdint>
#include <string>
#include <vector>

// The answer to a call of `method` (the name only goes into the log): the
// result and lastResult, or a failed call with kTellaneErrRejected (the
// simulator refused it), kTellaneErrLinkDown (the service is not available
// now: HTTP 429, 502, 503 or 504) or kTellaneErrBadReply (an answer of
// another shape or one cut off at the cap). The answer is taken: a long text result moves
// out of it rather than being copied.
// countType given: a list result is the number of its elements of that
// type (TellaneAnswerPart::CountOnly), its elements never kept.
TellaneReply DecodeTellaneCallAnswer(const std::string &method, TellaneHttpOutcome outcome,
                                     const TellaneLogHook &log, const std::string *countType = nullptr);

// The events of a poll's answer whose seq is above lastSeq, in the answer's
// order; lastSeq moves to the highest seq taken. An element without a seq
// number, longer than tellane_wire::kMaxEventBytes or that is not an event
// is dropped with a WARN, the others are kept. False (with a WARN, lastSeq
// unchanged) when the answer is unusable: refused, cut off at the cap, over
// tellane_wire::kMaxEventsReplyBytes, or not JSON of the answer's shape.
bool DecodeTellaneEventsAnswer(const TellaneHttpOutcome &outcome, int64_t &lastSeq,
                               std::vector<TellaneEvent> &events, const TellaneLogHook &log);
