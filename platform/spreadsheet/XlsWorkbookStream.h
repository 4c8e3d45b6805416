// The workbook stream of an ".xls" compound file ("Workbook", or "Book"
// before BIFF8), read sector by sector: the allocation table and the
// directory are held in memory (a few bytes per sector of the file), the
// stream is followed along its chain and handed on in pieces, never held
// whole. Every step is checked against the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class XlsWorkbookStream {
public:
    // Takes a piece of the stream; false stops the reading.
    using Sink = std::function<bool(const unsigned char *, std::size_t)>;

    // compound: whether the file is a compound file at all (a BIFF2 to
    // BIFF4 workbook is not). False with error set when it cannot be read.
    bool Open(const std::filesystem::path &file, std::string &error, bool &compound);
    bool ReadWorkbook(const Sink &sink, std::string &error);

private:
    bool ReadSector(std::uint32_t id, std::vector<unsigned char> &out);
    std::uint32_t Next(std::uint32_t id) const;
    bool Chain(std::uint32_t start, std::vector<std::uint32_t> &out, std::string &error);
    bool ReadDirectory(std::uint32_t start, std::string &error);
    bool ReadRegular(std::uint32_t start, std::uint64_t bytes, const Sink &sink, std::string &error);
    bool ReadMini(std::uint32_t start, std::uint64_t bytes, const Sink &sink, std::string &error);

    std::ifstream m_in;
    std::size_t m_nSector = 512;
    std::uint32_t m_nSectors = 0;
    std::uint32_t m_nMiniCutoff = 4096;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<std::uint32_t> m_rootChain;
    bool m_bWorkbook = false;
    std::uint32_t m_nWorkbookStart = 0xFFFFFFFE;
    std::uint32_t m_nWorkbookBytes = 0;
};
