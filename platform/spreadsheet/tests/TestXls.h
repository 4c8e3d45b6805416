// A small ".xls" workbook made byte by byte in the tests (BIFF8 records in a
// compound file), since no writer of that format is at hand on the machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// A boolean or an error value: one BOOLERR record.
struct TestXlsBool {
    bool value;
};
struct TestXlsError {
    std::uint8_t code; // 0x07 is #DIV/0!
};
// A number in a cell formatted as a date (built-in format 14).
struct TestXlsDate {
    double serial;
};

// A text goes into the shared string table; a double becomes a NUMBER
// record; an int an RK record.
using TestXlsCell = std::variant<std::string, double, int, TestXlsBool, TestXlsError, TestXlsDate>;

struct TestXlsOptions {
    // What the sheet claims to span instead of what it holds, when not 0.
    std::uint32_t declaredRows = 0;
    std::uint16_t declaredCols = 0;
    // A workbook stream under 4096 bytes kept in the compound file's mini
    // stream, as writers do, instead of padded into ordinary sectors.
    bool miniStream = false;
    bool date1904 = false;
    // Records put into the sheet as they are, right after its size record
    // and before its cells (each made by TestXlsRecord).
    std::string sheetRecords;
};

// One record: its type, its length, its body.
std::string TestXlsRecord(std::uint16_t type, const std::string &body);

bool WriteTestXls(const std::filesystem::path &file, const std::vector<std::vector<TestXlsCell>> &rows,
                  const TestXlsOptions &options = {});
