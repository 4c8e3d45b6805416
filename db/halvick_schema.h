// The table layouts of "Halvick.dat" and "AddressbookImport.dat". Column
// order is part of the file format: readers take fields by position.
#pragma once

#include <string>
#include <vector>

namespace HalvickSchema {

// The base tables the installation delivers in "Halvick.dat", message table
// in its earliest layout; later columns and tables come from the upgrade.
const std::vector<std::string>& DeliveredTables();

// The current message table.
extern const char kSmsLogCreate[];
// Its column names in order (the current layout has 16).
const std::vector<std::string>& SmsLogColumns();

// Tables the upgrade adds.
extern const char kRecordLogCreate[];
extern const char kReserveSmsLogCreate[];
extern const char kAiSummaryCreate[];
extern const char kAiScriptModCreate[];
extern const char kCallClassCreate[];
extern const char kCallMemoProgressCreate[];
extern const char kCallMemoDataCreate[];
extern const char kCallMemoOwnSideCreate[];
// Created at start-up by the blocked-message operations.
extern const char kSmsBlockedLogCreate[];

// The tables of the work database "AddressbookImport.dat".
const std::vector<std::string>& ImportWorkTables();

}  // namespace HalvickSchema
