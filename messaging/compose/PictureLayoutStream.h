// The parts of a picture file that a layout names (mms_picture_scan.h) as
// one seekable stream, for wxImage to decode without ever seeing the rest of
// the file.
#pragma once

#include "mms_picture_scan.h"

#include <wx/stream.h>

#include <fstream>
#include <vector>

class PictureLayoutStream : public wxInputStream {
public:
    PictureLayoutStream(const std::string &path, const PictureLayout &layout);

    bool IsOk() const override { return wxInputStream::IsOk() && m_bOpen; }
    bool IsSeekable() const override { return true; }
    wxFileOffset GetLength() const override { return static_cast<wxFileOffset>(m_nLength); }

protected:
    size_t OnSysRead(void *buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_nPos); }

private:
    std::ifstream m_file;
    bool m_bOpen = false;
    const std::vector<PictureSegment> m_segments;
    std::vector<std::uint64_t> m_starts; // where each segment begins in the stream
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nPos = 0;
};
