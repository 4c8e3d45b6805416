// The sending side of copy-data: WM_COPYDATA sent to the window found by its
// title, and FindWindow by title.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// A sensible bound for a send to a window of this user.
inline constexpr int kCopyDataSendTimeoutMs = 5000;

// Sends the message to the listener of title and waits for its
// acknowledgement. True only when the receiver took the message: false when
// no listener holds the title, the listener is another user's, the message
// is larger than any record, the receiver dropped it, or timeoutMs passed
// first.
bool CopyDataSend(const std::string &title, unsigned long dwData, std::span<const std::uint8_t> bytes, int timeoutMs);

// True when a listener of this user answers on the title.
bool CopyDataWindowExists(const std::string &title);
