// How a copy-data message travels between processes of one user: a Unix
// stream socket in the user's run-time folder, named after the window title;
// one message per connection:
//   "HVCD", dwData (uint64 LE), length (uint32 LE), length bytes
// answered by one acknowledgement byte once the receiver has taken it.
// Every wait is bounded by a deadline, so a stalled peer cannot hang either
// side.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <sys/socket.h>
#include <sys/types.h>

namespace copydata {

inline constexpr std::size_t kFrameHeaderSize = 16;
inline constexpr std::uint8_t kAck = 0x06;
// Larger than any record; a sender refuses more.
inline constexpr std::size_t kMaxPayload = 1024 * 1024;
// How long the receiver waits for one whole message.
inline constexpr std::chrono::milliseconds kReceiveTimeout{2000};

struct FrameHeader {
    unsigned long dwData;
    std::uint32_t length;
};

std::array<std::uint8_t, kFrameHeaderSize> EncodeFrameHeader(const FrameHeader &header);
// nullopt when the bytes do not start a message.
std::optional<FrameHeader> DecodeFrameHeader(const std::array<std::uint8_t, kFrameHeaderSize> &bytes);

// A name that stands for the title in the run-time folder (titles are
// Korean and longer than a socket path allows): "copydata-" and the 16
// hexadecimal digits of the title's 64-bit FNV-1a hash. nullopt for an
// empty title.
std::optional<std::string> TitleEndpointName(const std::string &title);
// The socket's path: "<run-time folder>/<endpoint name>.sock"; nullopt when
// there is no private run-time folder or the path is too long for a socket.
std::optional<std::string> TitleSocketPath(const std::string &title);

// The receiver's and the sender's test of the other side: the same user.
bool IsSameUserPeer(const ucred &peer, uid_t self);
// IsSameUserPeer for the process at the other end of a connected socket.
bool PeerIsThisUser(int fd);

using Deadline = std::chrono::steady_clock::time_point;
Deadline DeadlineIn(std::chrono::milliseconds timeout);

enum class IoResult { Done, Closed, TimedOut, Cancelled, Failed };
// Reads or writes exactly size bytes on a non-blocking socket before the
// deadline. A readable cancelFd (when not -1) stops the wait.
IoResult ReadExactly(int fd, void *buffer, std::size_t size, Deadline deadline, int cancelFd = -1);
IoResult WriteExactly(int fd, const void *buffer, std::size_t size, Deadline deadline, int cancelFd = -1);

} // namespace copydata
