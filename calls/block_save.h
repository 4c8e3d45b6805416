// Saving the blocking of one number on every line of the user: for each
// row of the block window the add requests (checked) or the removals
// (unchecked) of both kinds, and the messages that report the outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BlockRow {
    std::string text; // " 02-1234-5678": the line in display form
    bool checked = false;
};

// (kind, mode, line digits, number) -> 0 done, -1 the control answered 0,
// otherwise the control's result.
using BlockRequestFn = std::function<int(int16_t, int16_t, const std::string &, const std::string &)>;

struct BlockSaveReport {
    bool anyChecked = false;
    // Shown in this order when not empty; the success text only when both are.
    std::string noPermissionText;
    std::string failureText;
    std::string successText;
};

BlockSaveReport SaveBlockRows(const std::vector<BlockRow> &rows, const std::string &number, const BlockRequestFn &add,
                              const BlockRequestFn &remove);

// Why a save is refused after the block lists of a line could not be read.
std::string BlockListReadFailedText();
