// A file read at any offset through one window of 64 KiB, for the scan of a
// picture's structure and for the decoders' input: both walk a file in
// pieces of a few bytes, which would otherwise cost a read each. No wx here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class FileWindow {
public:
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};

    // The size is taken once, here: a read past it fails even when the file
    // has grown since.
    explicit FileWindow(const std::string &path);
    bool Ok() const { return static_cast<bool>(m_in); }
    std::uint64_t Size() const { return m_nSize; }

    // Exactly n bytes from an offset, or false when the file holds fewer
    // there (it may have shrunk since it was opened).
    bool Read(std::uint64_t offset, void *out, std::size_t n);
    bool Byte(std::uint64_t offset, unsigned char &b) { return Read(offset, &b, 1); }

    // The first offset from `from` on that holds `value`; kNone when none.
    std::uint64_t Find(std::uint64_t from, unsigned char value);

private:
    bool Cover(std::uint64_t offset);

    std::ifstream m_in;
    std::uint64_t m_nSize = 0;
    std::vector<unsigned char> m_window = std::vector<unsigned char>(64 * 1024);
    std::uint64_t m_nStart = 0;
    std::size_t m_nLength = 0;
};
