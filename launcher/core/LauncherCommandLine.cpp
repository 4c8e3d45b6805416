/*
 * Picks the known bracketed tokens out of one line of text and fills a LauncherCommandLine with
 * them. Flags are searched as whole text, while numbers and the server go through
 * FindCommandLineToken. ParseLauncherArgs joins its arguments first, so both entry points share
 * one parser.
 */
#include "LauncherCommandLine.h"

namespace {

// A flag token counts only as its whole text ("[LogEnable=y]" does not).
bool HasWholeToken(std::string_view line, std::string_view token)
{
    return line.find(token) != std::string_view::npos;
}

void ReadInt(std::string_view line, std::string_view key, int &target)
{
    // The target is written only when the token is found, so a default such as 1 for nStartNotiReq
    // survives.
    if (auto v = FindCommandLineToken(line, key))
        target = ReadTokenInt(*v);
}

} // namespace

LauncherCommandLine ParseLauncherCommandLine(std::string_view line)
{
    LauncherCommandLine cmd;
    cmd.bLogEnable = HasWholeToken(line, "[LogEnable=Y]");
    ReadInt(line, "ADVERTISEMENT_HEIGHT", cmd.nAdvertisementHeight);
    if (auto v = FindCommandLineToken(line, "VerSrvIpPort")) {
        // Without a colon the host alone is meant, on port 80.
        std::optional<HostPort> server;
        if (v->find(':') == std::string::npos) {
            if (IsWellFormedHostName(*v))
                server = HostPort{*v, kDefaultVersionServerPort};
        } else {
            server = ParseHostPort(*v);
        }
        if (server) {
            cmd.verSrv = *server;
            cmd.bVerSrvGiven = true;
        } else {
            // verSrv and bVerSrvGiven stay untouched here, so UseSettingHost can still put in the
            // host from the settings.
            cmd.refusedKeys.emplace_back("VerSrvIpPort");
        }
    }
    cmd.bAutoRun = HasWholeToken(line, "[AutoRun=Y]");
    ReadInt(line, "StartNotiReq", cmd.nStartNotiReq);
    ReadInt(line, "IsVerTest", cmd.nIsVerTest);
    ReadInt(line, "IsNotiTest", cmd.nIsNotiTest);
    ReadInt(line, "IsMetaTest", cmd.nIsMetaTest);
    cmd.bMainRestartRequested = HasWholeToken(line, kMainRestartFlag);
    return cmd;
}

LauncherCommandLine ParseLauncherArgs(const std::vector<std::string> &args)
{
    return ParseLauncherCommandLine(JoinCommandLine(args));
}

std::string FormatServerAddress(const HostPort &server)
{
    if (server.port == 80)
        return server.host;
    return server.host + ":" + std::to_string(server.port);
}
