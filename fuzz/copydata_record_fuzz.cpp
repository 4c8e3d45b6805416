// A copy-data message as the main window's listener takes it
// (platform/copydata, common/ExtPhoneNumInfo): the frame's header, the
// record's size and form, then the phone-number record read and its
// recipients collected. The input is the frame as it travels; a payload
// shorter than the length its header states is filled with zeros (a
// phone-number record is 280008 bytes, mostly empty entries).
#include "CopyDataRecords.h"
#include "CopyDataWire.h"
#include "ExtPhoneNumInfo.h"
#include "FuzzInput.h"
#include "MessageRecipients.h"
#include "app_titles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::array<uint8_t, copydata::kFrameHeaderSize> headerBytes{};
    std::copy_n(data, std::min(size, headerBytes.size()), headerBytes.begin());
    const std::optional<copydata::FrameHeader> header = copydata::DecodeFrameHeader(headerBytes);
    if (!header)
        return 0;
    const CopyDataRecordRules rules = MainWindowCopyDataRules();
    const std::optional<size_t> recordSize = rules.recordSize(header->dwData);
    if (!recordSize || header->length != *recordSize)
        return 0;
    const size_t given = size > headerBytes.size() ? size - headerBytes.size() : 0;
    std::vector<uint8_t> bytes(*recordSize, 0);
    std::copy_n(data + headerBytes.size(), std::min(given, bytes.size()), bytes.begin());
    if (!rules.isValid(header->dwData, bytes))
        return 0;
    if (header->dwData != UM_EXTERNAL_PHONE_NUMBERS)
        return 0;

    const std::optional<ExtPhoneNumbers> numbers = ParseExtPhoneNumInfo(bytes);
    fuzz::Require(numbers.has_value(), "a record the listener took does not read");
    fuzz::Require(!numbers->phoneNumbers.empty() && numbers->phoneNumbers.size() <= kExtPhoneNumEntries,
                  "a record without numbers, or with too many");
    for (const std::string &number : numbers->phoneNumbers)
        fuzz::Require(number.size() <= kExtPhoneNumMaxDigits &&
                          std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }),
                      "a number that is not 1 to 13 digits");
    const ExtMessageRecipients recipients = CollectMessageRecipients(*numbers);
    const std::set<std::string> distinct(recipients.numbers.begin(), recipients.numbers.end());
    fuzz::Require(distinct.size() == recipients.numbers.size(), "a recipient twice");
    fuzz::Require(recipients.numbers.size() + static_cast<size_t>(recipients.nSkipped) ==
                      numbers->phoneNumbers.size(),
                  "recipients and skipped entries do not add up");
    return 0;
}
