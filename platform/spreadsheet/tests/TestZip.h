// Zip archives made in the tests, including hostile ones: a member may
// declare an uncompressed size other than its real one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TestZipMember {
    std::string name;
    std::string data;
    std::optional<std::uint32_t> declaredSize; // a lie told in the headers
};

bool WriteTestZip(const std::filesystem::path &file, const std::vector<TestZipMember> &members);

// A member made piece by piece while it is packed, so that a large one (a
// sheet of a million rows, a bomb of a hundred megabytes) is never held in
// memory: produce calls emit for each piece in order.
using TestZipEmit = std::function<void(std::string_view)>;
struct TestZipProducedMember {
    std::string name;
    std::function<void(const TestZipEmit &emit)> produce;
};
// The members as above, then the produced one (it replaces a member of the
// same name).
bool WriteTestZip(const std::filesystem::path &file, const std::vector<TestZipMember> &members,
                  const TestZipProducedMember &produced);

// The parts of a one-sheet workbook around the given sheet XML (and shared
// strings and the styles part's contents, when not empty).
std::vector<TestZipMember> TestWorkbook(const std::string &sheetData, const std::string &sharedStrings = "",
                                        const std::string &styles = "");
