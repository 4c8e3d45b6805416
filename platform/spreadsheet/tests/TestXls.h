// A small ".xls" workbook made byte by byte in the tests (BIFF8 records in a
// compound file), since no writer of that format is at hand on the machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// A text goes into the shared string table; a double becomes a NUMBER
// record; an int an RK record.
using TestXlsCell = std::variant<std::string, double, int>;

// declaredRows and declaredCols, when not 0, are what the sheet claims to
// span instead of what it holds.
bool WriteTestXls(const std::filesystem::path &file, const std::vector<std::vector<TestXlsCell>> &rows,
                  std::uint32_t declaredRows = 0, std::uint16_t declaredCols = 0);
