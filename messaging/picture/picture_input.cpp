/*
 * Joins segments, some lying in the file and some held as literal bytes, into one run. The
 * constructor adds up where each begins; Read finds the one under the position and copies piece by
 * piece. Once a file read fails, Ok() stays false and later reads return 0.
 */
#include "picture_input.h"

#include <algorithm>
#include <cstring>

PictureInput::PictureInput(const std::string &path, const PictureLayout &layout)
    : m_file(path), m_segments(layout.segments)
{
    m_bOpen = m_file.Ok();
    for (const PictureSegment &s : m_segments) {
        m_starts.push_back(m_nLength);
        m_nLength += s.Length();
    }
}

std::size_t PictureInput::Read(void *buffer, std::size_t n)
{
    auto *to = static_cast<char *>(buffer);
    std::size_t done = 0;
    while (done < n && m_nPos < m_nLength && Ok()) {
        // The segment holding the position: the last that begins at or before it.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), m_nPos);
        // With starts 0 and 10, position 10 gives index 1. An empty segment shares its start with
        // the next and is passed over.
        const std::size_t index = static_cast<std::size_t>(next - m_starts.begin()) - 1;
        const PictureSegment &s = m_segments[index];
        const std::uint64_t into = m_nPos - m_starts[index];
        const std::uint64_t left = s.Length() - into;
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, n - done));
        if (!s.literal.empty()) {
            std::memcpy(to + done, s.literal.data() + into, take);
        } else {
            if (!m_file.Read(s.offset + into, to + done, take)) {
                // The file changed since it was scanned.
                m_bFailed = true;
                // The failed piece is not counted, and the position stays at its start.
                return done;
            }
        }
        done += take;
        m_nPos += take;
    }
    return done;
}

bool PictureInput::Seek(std::uint64_t position)
{
    if (position > m_nLength)
        return false;
    m_nPos = position;
    return true;
}
