// The version server's reply to the login log (app/login/LoginLogReply):
// read whole or refused, and its notices as the list text the program's
// notice windows read back.
#include "ClientNotice.h"
#include "FuzzInput.h"
#include "LoginLogReply.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string error;
    const std::optional<LoginLogReply> reply =
        ParseLoginLogReply(std::string_view(reinterpret_cast<const char *>(data), size), &error);
    if (!reply) {
        fuzz::Require(!error.empty(), "a refused reply gave no reason");
        return 0;
    }
    fuzz::Require(reply->notices.size() <= static_cast<size_t>(kMaxLoginNotices), "more notices than the bound");
    const std::string list = MakeNoticeListText(reply->notices);
    fuzz::Require(ParseNotiPopupList(list).size() <= reply->notices.size(), "the notice list grew on its way");
    return 0;
}
