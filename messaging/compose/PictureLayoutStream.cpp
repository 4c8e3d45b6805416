/*
 * Joins the segments of a layout into one stream. A segment is either literal bytes held in memory
 * or, when its literal is empty, a range of the file. The constructor adds up where each segment
 * begins; OnSysRead finds the segment for m_nPos by binary search and copies piece by piece, and
 * OnSysSeek only moves m_nPos.
 */
#include "PictureLayoutStream.h"

#include <algorithm>
#include <cstring>

PictureLayoutStream::PictureLayoutStream(const std::string &path, const PictureLayout &layout)
    : m_file(path, std::ios::binary), m_segments(layout.segments)
{
    // Kept apart from m_file, whose own state changes with later reads.
    m_bOpen = static_cast<bool>(m_file);
    for (const PictureSegment &s : m_segments) {
        m_starts.push_back(m_nLength);
        m_nLength += s.literal.empty() ? s.length : s.literal.size();
    }
}

size_t PictureLayoutStream::OnSysRead(void *buffer, size_t size)
{
    auto *to = static_cast<char *>(buffer);
    size_t done = 0;
    // With lengths 10 and 5 the starts are 0 and 10: position 12 falls in segment 1, 2 bytes in,
    // with 3 left. A segment of length 0 shares its start with the next one and is passed over, so
    // each turn moves forward.
    while (done < size && m_nPos < m_nLength) {
        // The segment holding the position: the last that begins at or before it.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), m_nPos);
        const std::size_t index = static_cast<std::size_t>(next - m_starts.begin()) - 1;
        const PictureSegment &s = m_segments[index];
        const std::uint64_t into = m_nPos - m_starts[index];
        const std::uint64_t left = (s.literal.empty() ? s.length : s.literal.size()) - into;
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, size - done));
        if (!s.literal.empty()) {
            std::memcpy(to + done, s.literal.data() + into, take);
        } else {
            // A short read leaves failbit set, and seekg does nothing while it is set.
            m_file.clear();
            m_file.seekg(static_cast<std::streamoff>(s.offset + into));
            m_file.read(to + done, static_cast<std::streamsize>(take));
            if (m_file.gcount() != static_cast<std::streamsize>(take)) {
                // The file changed since it was scanned.
                m_lasterror = wxSTREAM_READ_ERROR;
                return done;
            }
        }
        done += take;
        m_nPos += take;
    }
    if (done < size)
        m_lasterror = wxSTREAM_EOF;
    return done;
}

wxFileOffset PictureLayoutStream::OnSysSeek(wxFileOffset pos, wxSeekMode mode)
{
    wxFileOffset target = pos;
    if (mode == wxFromCurrent)
        target += static_cast<wxFileOffset>(m_nPos);
    else if (mode == wxFromEnd)
        target += static_cast<wxFileOffset>(m_nLength);
    // The end itself is a valid position; a refused seek leaves m_nPos as it was.
    if (target < 0 || static_cast<std::uint64_t>(target) > m_nLength)
        return wxInvalidOffset;
    m_nPos = static_cast<std::uint64_t>(target);
    return target;
}
