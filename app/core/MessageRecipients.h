// The recipients that a phone-number record of the spreadsheet add-in (call
// type 2) adds to the compose panel.
#pragma once

#include <string>
#include <vector>

struct ExtPhoneNumbers;

// Each non-empty number once, in the order of its first occurrence, and how
// many entries were left out: empty ones and repeats together, as the user
// is told.
struct ExtMessageRecipients {
    std::vector<std::string> numbers;
    int nSkipped = 0;
};
ExtMessageRecipients CollectMessageRecipients(const ExtPhoneNumbers &info);
