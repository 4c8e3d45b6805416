// Admin commands of message sending: a line's quota, faults for the next
// sends, and the delivery results the service reports afterwards.
#pragma once

#include "AdminCommands.h"

#include <vector>

namespace hvsim {

// set-sms-quota, fail-sends, set-delivery.
std::vector<AdminCommand> SendingAdminCommands();

} // namespace hvsim
