/*
 * Filters the record's numbers in one pass, with a set beside the result so that their order
 * survives.
 */
#include "MessageRecipients.h"

#include "ExtPhoneNumInfo.h"

#include <set>

ExtMessageRecipients CollectMessageRecipients(const ExtPhoneNumbers &info)
{
    ExtMessageRecipients result;
    std::set<std::string> seen;
    for (const std::string &number : info.phoneNumbers) {
        // Repeats are found by exact text, so differently written forms of one number both stay.
        if (number.empty() || !seen.insert(number).second) {
            ++result.nSkipped;
            continue;
        }
        result.numbers.push_back(number);
    }
    return result;
}
