/*
 * Accepts a copy-data record by its number and exact length, and parses the phone-number record as
 * well.
 */
#include "CopyDataRecords.h"

#include "ExtPhoneNumInfo.h"
#include "app_titles.h"

std::optional<std::size_t> CopyDataRecordSize(unsigned long dwData)
{
    switch (dwData) {
    case UM_EXTERNAL_SHOW_NORMAL:
        return 0;
    case UM_EXTERNAL_PHONE_NUMBERS:
        return kExtPhoneNumInfoSize;
    default:
        return std::nullopt;
    }
}

bool IsValidCopyDataRecord(unsigned long dwData, std::span<const std::uint8_t> bytes)
{
    const std::optional<std::size_t> size = CopyDataRecordSize(dwData);
    // The optional keeps a known number of size 0, which needs an empty span, apart from an
    // unknown number.
    if (!size || bytes.size() != *size)
        return false;
    return dwData != UM_EXTERNAL_PHONE_NUMBERS || ParseExtPhoneNumInfo(bytes).has_value();
}

CopyDataRecordRules MainWindowCopyDataRules()
{
    return {CopyDataRecordSize, IsValidCopyDataRecord};
}
