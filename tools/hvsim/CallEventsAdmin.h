// Admin commands that play the service's side of a call or a message on one
// of an account's lines: what the service stores (the call in the account's
// call history, the message among its messages) and the events it then
// streams to the account's logged-in client.
#pragma once

#include "AdminCommands.h"

#include <vector>

namespace hvsim {

inline constexpr const char *kEventCID = "CID";
inline constexpr int kDispidCID = 2;
inline constexpr const char *kEventMMS = "MMS";
inline constexpr int kDispidMMS = 17;
inline constexpr const char *kEventCallTerminate = "CallTerminate";
inline constexpr int kDispidCallTerminate = 18;
inline constexpr const char *kEventRecord = "Record";
inline constexpr int kDispidRecord = 19;

// call, message, record.
std::vector<AdminCommand> CallEventAdminCommands();

} // namespace hvsim
