// A copy-data connection as the main window's listener follows it
// (platform/copydata CopyDataInbound): the sender's frame arrives in pieces
// on a real socket, and after each piece the connection reads what is there
// without waiting. Each answer must be the one the bytes sent so far call
// for: still reading while the frame may yet become a record the window
// takes, dropped as soon as it cannot (a bad header at once, a sender that
// closed early), whole once the record is in, and then the very record sent.
//
// The input: a byte of flags (kClosesWhenDone, kFillsRecord), a byte giving
// how many pieces are sent one by one (at most kMaxPieces), one byte per
// piece for its size (see PieceSize), then the frame as it travels. The
// rest of the frame goes after those pieces at once. With kFillsRecord, a
// frame whose header the window takes is filled with zeros up to the
// length it states (a phone-number record is 280008 bytes, mostly empty
// entries).
#include "CopyDataInbound.h"
#include "CopyDataRecords.h"
#include "CopyDataWire.h"
#include "FuzzInput.h"
#include "UniqueFd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <sys/socket.h>

namespace {

constexpr uint8_t kClosesWhenDone = 0x01;
constexpr uint8_t kFillsRecord = 0x02;
constexpr size_t kMaxPieces = 32;

using Progress = CopyDataInbound::Progress;

// Small pieces split a header; large ones fill the socket.
size_t PieceSize(uint8_t code)
{
    return code < 0x80 ? code : size_t(code - 0x7F) * 2048;
}

// What a connection that has been sent the first `sent` bytes of frame must
// answer (closed: the sender has closed its end).
Progress Expected(const std::vector<uint8_t> &frame, size_t sent, bool closed, const CopyDataRecordRules &rules)
{
    const Progress notYet = closed ? Progress::Dropped : Progress::Reading;
    if (sent < copydata::kFrameHeaderSize)
        return notYet;
    std::array<uint8_t, copydata::kFrameHeaderSize> headerBytes{};
    std::copy_n(frame.begin(), headerBytes.size(), headerBytes.begin());
    const std::optional<copydata::FrameHeader> header = copydata::DecodeFrameHeader(headerBytes);
    if (!header)
        return Progress::Dropped;
    const std::optional<size_t> recordSize = rules.recordSize(header->dwData);
    if (!recordSize || header->length != *recordSize)
        return Progress::Dropped;
    if (sent < headerBytes.size() + *recordSize)
        return notYet;
    const std::span<const uint8_t> record(frame.data() + headerBytes.size(), *recordSize);
    return rules.isValid(header->dwData, record) ? Progress::Whole : Progress::Dropped;
}

// The frame the sender sends: the input's, filled up to the record's
// length when asked and the window takes its header.
std::vector<uint8_t> FrameOf(std::string_view bytes, bool fill, const CopyDataRecordRules &rules)
{
    std::vector<uint8_t> frame(bytes.begin(), bytes.end());
    if (!fill || frame.size() < copydata::kFrameHeaderSize)
        return frame;
    std::array<uint8_t, copydata::kFrameHeaderSize> headerBytes{};
    std::copy_n(frame.begin(), headerBytes.size(), headerBytes.begin());
    const std::optional<copydata::FrameHeader> header = copydata::DecodeFrameHeader(headerBytes);
    if (!header)
        return frame;
    const std::optional<size_t> recordSize = rules.recordSize(header->dwData);
    if (recordSize && header->length == *recordSize)
        frame.resize(std::max(frame.size(), headerBytes.size() + *recordSize), 0);
    return frame;
}

// Sends up to want bytes of frame from sent on without waiting; how many
// the socket took.
size_t SendSome(int fd, const std::vector<uint8_t> &frame, size_t sent, size_t want)
{
    const size_t size = std::min(want, frame.size() - sent);
    if (size == 0)
        return 0;
    ssize_t n;
    do
        n = ::send(fd, frame.data() + sent, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        fuzz::Require(errno == EAGAIN || errno == EWOULDBLOCK, "the sender's socket failed");
        return 0;
    }
    return static_cast<size_t>(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputReader input(data, size);
    const uint8_t flags = input.Byte();
    std::vector<size_t> pieces(input.Byte() % (kMaxPieces + 1));
    for (size_t &piece : pieces)
        piece = PieceSize(input.Byte());
    const CopyDataRecordRules rules = MainWindowCopyDataRules();
    const std::vector<uint8_t> frame = FrameOf(input.Rest(), (flags & kFillsRecord) != 0, rules);

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    const fileutil::UniqueFd sender(ends[0]);
    CopyDataInbound inbound(fileutil::UniqueFd(ends[1]), copydata::DeadlineIn(copydata::kReceiveTimeout));

    size_t sent = 0;
    bool closed = false;
    Progress progress = Progress::Reading;
    // Each of the pieces, then the rest as fast as the socket takes it.
    for (size_t step = 0; progress == Progress::Reading; ++step) {
        if (sent == frame.size()) {
            if (closed || (flags & kClosesWhenDone) == 0)
                break;
            ::shutdown(sender.get(), SHUT_WR);
            closed = true;
        } else {
            sent += SendSome(sender.get(), frame, sent, step < pieces.size() ? pieces[step] : frame.size());
        }
        progress = inbound.ReadAvailable(rules);
        fuzz::Require(progress == Expected(frame, sent, closed, rules),
                      "the connection's answer is not the one the bytes sent so far call for");
    }
    if (progress != Progress::Whole)
        return 0;

    std::array<uint8_t, copydata::kFrameHeaderSize> headerBytes{};
    std::copy_n(frame.begin(), headerBytes.size(), headerBytes.begin());
    const std::optional<copydata::FrameHeader> header = copydata::DecodeFrameHeader(headerBytes);
    fuzz::Require(inbound.DwData() == header->dwData, "a whole record under another number");
    const std::vector<uint8_t> record = inbound.TakeBytes();
    fuzz::Require(record.size() == header->length &&
                      std::equal(record.begin(), record.end(), frame.begin() + headerBytes.size()),
                  "a whole record that is not the one sent");
    return 0;
}
