// A small ".xls" workbook made byte by byte in the tests (BIFF8 records in a
// compound file), since no writer of that format is at hand on the machine.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// A text goes into the shared string table; a double becomes a NUMBER
// record; an int an RK record.
using TestXlsCell = std::variant<std::string, double, int>;

bool WriteTestXls(const std::filesystem::path &file, const std::vector<std::vector<TestXlsCell>> &rows);
