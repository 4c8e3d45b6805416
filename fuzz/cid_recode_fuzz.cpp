// The recording details of a call event (common/cid_recode), read from the
// event's JSON text as the call handlers and the popup manager read it. The
// input is read once as the whole event text and once as the value of its
// "recode" member, so that any input reaches the reading of the members.
#include "FuzzInput.h"
#include "cid_recode.h"

#include <cstdint>
#include <string>

namespace {

void Check(const std::string &eventText)
{
    const CidRecode recode = ParseCidRecode(eventText);
    if (!recode.bPresent)
        fuzz::Require(recode.strCallId.empty() && recode.nFlag == 0 && recode.nUsed == 0,
                      "details read from an event without a recode object");
    fuzz::Require(recode.strCallId.size() <= eventText.size(), "a call id longer than the event text");
    const CidRecode again = ParseCidRecode(eventText);
    fuzz::Require(again.bPresent == recode.bPresent && again.strCallId == recode.strCallId &&
                      again.nFlag == recode.nFlag && again.nUsed == recode.nUsed,
                  "the same event read twice gave other details");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    Check(text);
    Check("{\"recode\":" + text + "}");
    return 0;
}
