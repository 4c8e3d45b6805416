// One connection of a copy-data listener while its message arrives. It reads
// only what the socket holds at the moment and never waits, so that one
// listener thread follows every open connection at once: a sender that
// stalls holds nobody else up until its time runs out.
//
// The header is checked against the window's rules as soon as it is whole,
// before anything is allocated for the record; the record is checked once
// it is whole.
#pragma once

#include "CopyDataRecordRules.h"
#include "CopyDataWire.h"
#include "UniqueFd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CopyDataInbound {
public:
    enum class Progress { Reading, Whole, Dropped };

    CopyDataInbound(fileutil::UniqueFd fd, copydata::Deadline due);

    int Fd() const { return m_fd.get(); }
    // When the whole message must be in.
    copydata::Deadline Due() const { return m_due; }

    // Reads what has arrived. Whole: a well-formed record of a number the
    // window takes is in (DwData, TakeBytes); Dropped: the sender closed, an
    // error, or bytes that are no such record.
    Progress ReadAvailable(const CopyDataRecordRules &rules);

    unsigned long DwData() const { return m_header ? m_header->dwData : 0; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    // Reads into buffer[have, size); false when nothing more can come.
    bool ReadInto(std::uint8_t *buffer, std::size_t size, std::size_t &have, bool &wouldWait);

    fileutil::UniqueFd m_fd;
    copydata::Deadline m_due;
    std::array<std::uint8_t, copydata::kFrameHeaderSize> m_headerBytes{};
    std::size_t m_headerHave = 0;
    std::optional<copydata::FrameHeader> m_header;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_bytesHave = 0;
};
