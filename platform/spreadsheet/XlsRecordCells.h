// What freexl does not tell of an ".xls" workbook's first sheet, read from
// the sheet's own records: which cells hold a boolean or an error value
// (freexl gives both as the numbers 1 and 0, a sheet's reader gives them as
// empty texts) and the number a date-formatted cell stores (freexl gives the
// date's text, cut to the day). The workbook stream (XlsWorkbookStream.h)
// is read record by record without being held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

inline std::uint64_t XlsCellKey(std::uint32_t row, std::uint32_t col)
{
    return (std::uint64_t{row} << 16) | (col & 0xFFFFu);
}

enum class XlsScan {
    Read,
    // Not a compound file (a BIFF2 to BIFF4 file of its own): nothing to say.
    NotCompound,
    Failed,
};

struct XlsRecordCells {
    // Keys (XlsCellKey) of the boolean and error cells, sorted; at most the
    // limit's number of them.
    std::vector<std::uint64_t> boolErr;
    // The stored numbers of the cells asked for, sorted by key.
    std::vector<std::pair<std::uint64_t, double>> numbers;
};

// numbersWanted: sorted keys of the cells whose stored number is wanted.
XlsScan ReadXlsRecordCells(const std::filesystem::path &file, std::size_t maxCells,
                           const std::vector<std::uint64_t> &numbersWanted, XlsRecordCells &cells, std::string &error);
