// The version server's reply (launcher/core/VersionCheck): read, applied to
// the texts of the main program's command line, and that command line read
// back as the main program reads it. Nothing of the reply may add or end a
// token of its own.
#include "ClientNotice.h"
#include "CommandLineTokens.h"
#include "FuzzInput.h"
#include "MainProgramCommandLine.h"
#include "VersionCheck.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const VersionReply reply = ParseVersionReply(std::string_view(reinterpret_cast<const char *>(data), size));
    (void)reply.UpdateFlag();

    VersionCheckTexts texts;
    texts.Apply(reply, 60);
    (void)FormatPopups(texts.notices);
    (void)FormatServerVersionLabel(reply.strSrvVer);

    const MainProgramCommandLine built = BuildMainProgramCommandLine("TOKEN", texts, {"[LogEnable=Y]"}, false);
    const std::string line = JoinCommandLine(built.args);
    const CommandLineTokens tokens = ParseCommandLine(line);
    fuzz::Require(tokens.strVerChk == "TOKEN", "a reply text changed the launcher token");
    fuzz::Require(tokens.LogEnabled(), "a reply text changed a token that follows it");
    fuzz::Require(!tokens.bNoVersionServer && !tokens.bMainRestartRequested, "a reply text added a flag");
    if (!texts.strAdvertisementUrl.empty())
        fuzz::Require(tokens.strAdvertisementUrl == texts.strAdvertisementUrl, "the banner address changed on its way");
    const std::vector<CClientNotiPopup> popups = ParseNotiPopupList(tokens.strPopups);
    fuzz::Require(popups.size() <= texts.notices.size(), "the notice list grew on its way");
    return 0;
}
