// Zip archives made in the tests, including hostile ones: a member may
// declare an uncompressed size other than its real one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TestZipMember {
    std::string name;
    std::string data;
    std::optional<std::uint32_t> declaredSize; // a lie told in the headers
};

bool WriteTestZip(const std::filesystem::path &file, const std::vector<TestZipMember> &members);

// The parts of a one-sheet workbook around the given sheet XML (and shared
// strings and the styles part's contents, when not empty).
std::vector<TestZipMember> TestWorkbook(const std::string &sheetData, const std::string &sharedStrings = "",
                                        const std::string &styles = "");
