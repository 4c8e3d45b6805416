// What the application object hands to the main window when it creates it:
// the command line and what the program made of it.
#pragma once

#include "CommandLineTokens.h"
#include "VersionServerSettings.h"

#include <string>
#include <vector>

// The simulator address when the command line names none: the version
// server's port on the loopback host.
inline constexpr const char kDefaultTellaneSimHost[] = "127.0.0.1";

struct HalvickStartValues {
    std::string strProgramFolder; // ends with "/"
    // The arguments as given, and joined into the one command line.
    std::vector<std::string> args;
    std::string strCmdLine;
    CommandLineTokens tokens;
    // "major.minor.build.revision".
    std::string strFileVersion;
    CServerAddresses servers;
    // Where the operator control's stand-in finds the service.
    HostPort tellaneSim;
    std::string strAdvertisementUrl;
    int nIsNotiTest = 0;
    int nLoginNotiReq = 1;
};

// versionServerHost: the setting's host (LoadVersionServerHost), used unless
// the command line names another server.
HalvickStartValues MakeStartValues(std::string programFolder, std::vector<std::string> args,
                                   const std::string &versionServerHost, std::string fileVersion);
