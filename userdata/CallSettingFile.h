// The plain call-setting file "ZRUC0101": ten "TRAN" records, then nine
// "MLMS" records, each the tag, the value's length as four digits and the
// value in code page 949.
#pragma once

#include "CUserCallSettingData.h"

#include <string>

class CDailyLog;

// The longest value a record holds, in code page 949 bytes.
inline constexpr size_t kCallSettingMaxValueBytes = 2011;

// 0; -901 the file cannot be created or written, or a value is too long
// (nothing is left at path then).
int WriteCallSettingFile(const std::string &path, const CUserCallSettingData &data, CDailyLog &log);

// 0; -803 not opened; -811 not "ZRUC0101"; -812/-813 a forwarding-number
// record without its tag or four digits / with a short or oversized value;
// -821/-822 the same for a saved message. Values read before a failure stay
// in data.
int ReadCallSettingFile(const std::string &path, CUserCallSettingData &data, CDailyLog &log);
