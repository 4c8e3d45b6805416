#pragma once

#include "cp949.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// Writes a backup CSV as the backups are: CP949, a names line first.
inline void WriteCsv(const std::string &path, const std::vector<std::string> &lines)
{
    std::ofstream out(path, std::ios::binary);
    // The names line has as many fields as the records: the reader ends a
    // record at a line break only once it holds all its fields.
    const std::string first = lines.empty() ? std::string() : lines.front();
    out << std::string(static_cast<size_t>(std::count(first.begin(), first.end(), ',')), ',') << "\r\n";
    for (const std::string &line : lines)
        out << Utf8ToCp949(line) << "\r\n";
}
