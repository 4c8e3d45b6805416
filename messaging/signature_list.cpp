#include "signature_list.h"

#include "recent_recipients.h"
#include "sms_text_rules.h"

std::vector<std::string> SignatureEntries(const std::string &strEnvValue)
{
    std::vector<std::string> entries{kSignaturePrompt};
    if (strEnvValue == "(null)")
        return entries;
    // The same split as the stored recent numbers: at ";", trimmed, no empties.
    for (const std::string &part : ParseRecentRecipients(strEnvValue))
        entries.push_back(CutSignatureEntry(part));
    return entries;
}

int SignatureIndex(int nStored, int nEntries)
{
    return nStored < 0 || nStored >= nEntries ? 0 : nStored;
}
