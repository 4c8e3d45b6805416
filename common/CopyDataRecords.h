// The copy-data records the main window takes, and their checks: nothing
// else is handed to a window, and nothing of the wrong size or form.
#pragma once

#include "CopyDataRecordRules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The exact size of the record with this number: 0 for "show yourself"
// (1048), the phone-number record for 1045; nullopt for a number that no
// window takes.
std::optional<std::size_t> CopyDataRecordSize(unsigned long dwData);

// True when bytes are a well-formed record for dwData.
bool IsValidCopyDataRecord(unsigned long dwData, std::span<const std::uint8_t> bytes);

// The two checks above, as the main window's listener takes them.
CopyDataRecordRules MainWindowCopyDataRules();
