/*
 * Gathers the start values in order: the command line is joined, then parsed, and its tokens
 * override the settings and defaults.
 */
#include "StartValues.h"

HalvickStartValues MakeStartValues(std::string programFolder, std::vector<std::string> args,
                                   const std::string &versionServerHost, std::string fileVersion)
{
    HalvickStartValues v;
    v.strProgramFolder = std::move(programFolder);
    // Joined before the next line moves args away.
    v.strCmdLine = JoinCommandLine(args);
    v.args = std::move(args);
    v.tokens = ParseCommandLine(v.strCmdLine);
    v.strFileVersion = std::move(fileVersion);
    v.servers.SetServer(versionServerHost, kDefaultVersionServerPort);
    if (v.tokens.verSrvIpPort)
        v.servers.SetServer(v.tokens.verSrvIpPort->host, v.tokens.verSrvIpPort->port);
    // Read after both SetServer calls, so the default address follows a port named on the command
    // line.
    v.tellaneSim = v.tokens.tellaneSim.value_or(HostPort{kDefaultTellaneSimHost, v.servers.Port()});
    v.strAdvertisementUrl = v.tokens.strAdvertisementUrl.value_or("");
    v.nIsNotiTest = v.tokens.nIsNotiTest.value_or(0);
    v.nLoginNotiReq = v.tokens.nLoginNotiReq.value_or(1);
    return v;
}
