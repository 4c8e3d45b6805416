// The service's running timer of the forced end of calls: at a call's notice
// time it warns the client that the call ends soon, at its end time it ends
// the call, unless the client extended the call (a later end) or cancelled
// the forced end (no timer left).
#pragma once

namespace hvsim {

struct SimContext;

// Sends the notices and ends the calls that are due on ctx.nowMs(). Runs
// under the simulator's state lock.
void EndDueCalls(SimContext &ctx);

} // namespace hvsim
