// The parts of a picture file that a layout names (mms_picture_scan.h) read
// as one seekable stream, so that a decoder never sees the rest of the file.
// No wx here.
#pragma once

#include "file_window.h"
#include "mms_picture_scan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PictureInput {
public:
    PictureInput(const std::string &path, const PictureLayout &layout);
    PictureInput(const PictureInput &) = delete;
    PictureInput &operator=(const PictureInput &) = delete;

    bool Ok() const { return m_bOpen && !m_bFailed; }
    std::uint64_t Size() const { return m_nLength; }
    std::uint64_t Tell() const { return m_nPos; }

    // Up to n bytes from the position on; fewer at the end of the stream or
    // when the file changed since it was scanned (Ok() then turns false).
    std::size_t Read(void *buffer, std::size_t n);
    // Exactly n bytes, or false.
    bool ReadExactly(void *buffer, std::size_t n) { return Read(buffer, n) == n; }
    bool Seek(std::uint64_t position);

private:
    FileWindow m_file;
    bool m_bOpen = false;
    bool m_bFailed = false;
    std::vector<PictureSegment> m_segments;
    std::vector<std::uint64_t> m_starts; // where each segment begins in the stream
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nPos = 0;
};
