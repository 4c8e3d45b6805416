// The 20 address-book fields a column of an imported file can hold, in the
// order of the address-book export, with their stored form and byte limits.
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int kFieldCount = 20;
inline constexpr const char kNoFieldName[] = "선택 안 함";
// Fields that are not one of the entry's texts.
inline constexpr int kFieldGroup = -1;
inline constexpr int kFieldBirthdayType = -2;

struct ImportField {
    const char *name;
    int entryField;  // EntryField, or kFieldGroup / kFieldBirthdayType
    int limit;       // CP949 bytes; 0 none
    bool digitsOnly;
};

const std::array<ImportField, kFieldCount> &ImportFields();
// The field's index by its name, -1 for none.
int ImportFieldIndex(const std::string &name);
// The header text that marks a column no field takes is drawn red.
bool IsUnmappedTitle(const std::string &title);
