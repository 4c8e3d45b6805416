// The launcher's own command-line tokens "[Key=Value]".
//
// A token is found by its opening text (case-sensitive, first occurrence);
// its value runs up to the first "]" after it. A token without its "]" or
// with an empty value is ignored and the field keeps its default. Numbers are
// read as atoi reads them. The whole line is also handed on, unchanged, to
// the main program (MainProgramCommandLine.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CommandLineTokens.h"     // HostPort
#include "VersionServerSettings.h" // kDefaultVersionServerHost

struct LauncherCommandLine {
    bool bLogEnable = false;      // "[LogEnable=Y]" exactly
    int nAdvertisementHeight = 0; // "[ADVERTISEMENT_HEIGHT=n]"
    // "[VerSrvIpPort=host]" or "[VerSrvIpPort=host:port]" (port 80 without
    // one); a value that is no well-formed host (and port) is refused.
    HostPort verSrv{std::string(kDefaultVersionServerHost), kDefaultVersionServerPort};
    bool bVerSrvGiven = false;          // the token named a (valid) server
    bool bAutoRun = false;              // "[AutoRun=Y]": wait 10 s before going on
    int nStartNotiReq = 1;              // "[StartNotiReq=n]"
    int nIsVerTest = 0;                 // "[IsVerTest=n]"
    int nIsNotiTest = 0;                // "[IsNotiTest=n]"
    int nIsMetaTest = 0;                // "[IsMetaTest=n]"
    bool bMainRestartRequested = false; // "[MAIN_RESTART_REQ]": wait 3 s before starting
    // Keys whose values were refused (named by key only).
    std::vector<std::string> refusedKeys;

    // The version server's host from the settings (LoadVersionServerHost),
    // used unless the command line named a server.
    void UseSettingHost(const std::string &host)
    {
        if (!bVerSrvGiven)
            verSrv.host = host;
    }
};

// How long "[AutoRun=Y]" and "[MAIN_RESTART_REQ]" make the launcher wait.
inline constexpr int kAutoRunWaitMs = 10000;
inline constexpr int kMainRestartWaitMs = 3000;

LauncherCommandLine ParseLauncherCommandLine(std::string_view line);

// argv[1..] as the one line Windows would have handed over: joined with
// blanks (JoinCommandLine of CommandLineTokens.h).
LauncherCommandLine ParseLauncherArgs(const std::vector<std::string> &args);

// "host" while the port is 80, else "host:port": how the server appears in
// the version-check address and in the log.
std::string FormatServerAddress(const HostPort &server);
