// Dates and times stored as day numbers with a day's fraction, as .xlsx
// cells hold them, in the texts the .xls reader gives for the same cells:
// "YYYY-MM-DD", "HH:MM:SS" or both with a space between.
#pragma once

#include <string>

enum class SerialDateKind { None, Date, Time, DateTime };

// Day 1 is 1900-01-01 (Excel's fictitious 1900-02-29 kept as day 60), or
// 1904-01-02 in a workbook on the 1904 date system. Empty for a number no
// date can come from.
std::string SerialDateText(double serial, SerialDateKind kind, bool b1904);

// What a number format shows: by its built-in id (including the Korean
// locale's date ids) or by its format code.
SerialDateKind SerialDateKindOfFormat(unsigned id, const std::string &code);
