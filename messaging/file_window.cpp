/*
 * Serves reads at any offset from one block of the file held in memory. Read and Find both go
 * through Cover, which keeps the block while it holds the wanted offset and otherwise refills it
 * starting at exactly that offset. Every call may move the stream and the window, so calls on one
 * object must not overlap.
 */
#include "file_window.h"

#include <algorithm>
#include <cstring>

FileWindow::FileWindow(const std::string &path) : m_in(path, std::ios::binary)
{
    if (m_in) {
        m_in.seekg(0, std::ios::end);
        m_nSize = static_cast<std::uint64_t>(std::max<std::streamoff>(m_in.tellg(), 0));
    }
}

bool FileWindow::Read(std::uint64_t offset, void *out, std::size_t n)
{
    // Compares n with what is left instead of adding, as offset + n could wrap: with size 10,
    // offset 8 and n 3, 3 > 2 fails.
    if (offset > m_nSize || n > m_nSize - offset)
        return false;
    auto *to = static_cast<unsigned char *>(out);
    while (n > 0) {
        if (!Cover(offset))
            return false;
        const std::size_t at = static_cast<std::size_t>(offset - m_nStart);
        const std::size_t take = std::min(n, m_nLength - at);
        std::memcpy(to, m_window.data() + at, take);
        to += take;
        offset += take;
        n -= take;
    }
    return true;
}

std::uint64_t FileWindow::Find(std::uint64_t from, unsigned char value)
{
    while (from < m_nSize) {
        if (!Cover(from))
            return kNone;
        const std::size_t at = static_cast<std::size_t>(from - m_nStart);
        const void *hit = std::memchr(m_window.data() + at, value, m_nLength - at);
        if (hit != nullptr)
            return m_nStart + static_cast<std::uint64_t>(static_cast<const unsigned char *>(hit) - m_window.data());
        from = m_nStart + m_nLength;
    }
    return kNone;
}

bool FileWindow::Cover(std::uint64_t offset)
{
    if (offset >= m_nStart && offset < m_nStart + m_nLength)
        return true;
    // A refill near the end reads short and sets the fail bit; without clear() later seeks would
    // fail.
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(offset));
    m_in.read(reinterpret_cast<char *>(m_window.data()), static_cast<std::streamsize>(m_window.size()));
    m_nStart = offset;
    m_nLength = static_cast<std::size_t>(std::max<std::streamsize>(m_in.gcount(), 0));
    return m_nLength > 0;
}
