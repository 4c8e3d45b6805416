// The data server's text replies (userdata/): the my-info reply with the
// options and the notice list the main window takes from it, and the
// upload reply's RESULT line.
#include "ClientNotice.h"
#include "FuzzInput.h"
#include "UserDataNames.h"
#include "UserMyInfo.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    const UserMyInfoReply reply = ParseUserMyInfoReply(text);
    if (reply.bRefused)
        fuzz::Require(reply.options.empty() && !reply.noticeList, "a refused reply carries something to apply");
    for (const std::string &line : reply.lines)
        fuzz::Require(!line.empty(), "an empty line was kept");
    if (reply.noticeList)
        (void)ParseNotiPopupList(*reply.noticeList);

    std::string result;
    const bool found = FindReplyResult(text, result);
    if (IsUploadAccepted(text))
        fuzz::Require(found && result == "0", "an upload was taken without RESULT=0");
    return 0;
}
