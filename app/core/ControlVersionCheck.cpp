/*
 * Classifies the registered control from its module text and turns the result into a start-up
 * decision. CheckControlModuleText searches the text against two independent version lists, and
 * DecideControlVersionAction then looks only at the old-control flag and at whether a restart was
 * already requested.
 */
#include "ControlVersionCheck.h"

#include "ControlRegistration.h"
#include "Quillset.h"

namespace {

// Controls that answer GetVersion.
constexpr std::string_view kVersionAwareControls[] = {
    "1.0.0.13", "1.0.0.14", "1.0.1.15", "1.0.1.18", "1.0.1.19", "1.0.1.25", "1.0.1.26",
    "1.0.1.27", "1.0.1.28", "1.0.1.29", "1.0.1.30", "1.0.1.31", "1.0.1.32",
};

// Controls too old for this program (1.0.1.16 and 1.0.1.32 are fine).
constexpr std::string_view kOldControls[] = {
    "1.0.0.5",  "1.0.0.6",  "1.0.0.7",  "1.0.0.8",  "1.0.0.9",  "1.0.0.10", "1.0.0.11", "1.0.0.12", "1.0.0.13",
    "1.0.0.14", "1.0.1.15", "1.0.1.17", "1.0.1.18", "1.0.1.19", "1.0.1.20", "1.0.1.21", "1.0.1.22", "1.0.1.23",
    "1.0.1.24", "1.0.1.25", "1.0.1.26", "1.0.1.27", "1.0.1.28", "1.0.1.29", "1.0.1.30", "1.0.1.31",
};

template <size_t N> bool ContainsAny(std::string_view text, const std::string_view (&needles)[N])
{
    for (std::string_view needle : needles) {
        if (text.find(needle) != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

ControlVersionVerdict CheckControlModuleText(std::string_view moduleText)
{
    ControlVersionVerdict verdict;
    verdict.bAskVersion = ContainsAny(moduleText, kVersionAwareControls);
    verdict.bOldControl = ContainsAny(moduleText, kOldControls);
    return verdict;
}

ControlVersionAction DecideControlVersionAction(const ControlVersionVerdict &verdict, bool bRestartRequested)
{
    if (!verdict.bOldControl)
        return ControlVersionAction::Accept;
    return bRestartRequested ? ControlVersionAction::ReregisterOnly : ControlVersionAction::ReregisterAndRestart;
}

