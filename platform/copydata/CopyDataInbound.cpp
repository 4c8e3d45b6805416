/*
 * Moves one connection's message forward by whatever its socket already holds. ReadAvailable fills
 * the header first, then the record, through ReadInto; the two byte counts persist between calls,
 * so a message may arrive split at any point.
 */
#include "CopyDataInbound.h"

#include <cerrno>

#include <sys/socket.h>

using namespace copydata;

CopyDataInbound::CopyDataInbound(fileutil::UniqueFd fd, Deadline due) : m_fd(std::move(fd)), m_due(due) {}

// True with wouldWait set means the socket is drained for now, true without it means the buffer is
// full. A size of zero returns true without calling recv, so an empty record is not mistaken for a
// closed peer.
bool CopyDataInbound::ReadInto(std::uint8_t *buffer, std::size_t size, std::size_t &have, bool &wouldWait)
{
    while (have < size) {
        const ssize_t n = ::recv(m_fd.get(), buffer + have, size - have, MSG_DONTWAIT);
        if (n > 0) {
            have += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        wouldWait = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        return wouldWait;
    }
    return true;
}

CopyDataInbound::Progress CopyDataInbound::ReadAvailable(const CopyDataRecordRules &rules)
{
    bool wouldWait = false;
    if (!m_header) {
        if (!ReadInto(m_headerBytes.data(), m_headerBytes.size(), m_headerHave, wouldWait))
            return Progress::Dropped;
        if (wouldWait)
            return Progress::Reading;
        m_header = DecodeFrameHeader(m_headerBytes);
        if (!m_header)
            return Progress::Dropped;
        // The size is checked before anything is allocated for the bytes.
        const std::optional<std::size_t> size = rules.recordSize ? rules.recordSize(m_header->dwData) : std::nullopt;
        if (!size || m_header->length != *size)
            return Progress::Dropped;
        m_bytes.resize(*size);
    }
    if (!ReadInto(m_bytes.data(), m_bytes.size(), m_bytesHave, wouldWait))
        return Progress::Dropped;
    if (wouldWait)
        return Progress::Reading;
    // Rules without an isValid function drop every record.
    return rules.isValid && rules.isValid(m_header->dwData, m_bytes) ? Progress::Whole : Progress::Dropped;
}
