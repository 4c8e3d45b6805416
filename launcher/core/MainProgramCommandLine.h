// The command line with which the launcher starts the main program, as an
// argv vector (one token per element, no shell ever sees it):
//   "[VerChk=<launcher token>]"
//   "[Popups=<items>]"            only when there are notices
//   "[SmsReply=<flag>]"           only when a version check ran
//   "[AdvertisementUrl=<url>]"    only when a banner address is known
//   "[AdvertisementH=<n>]"        always
//   the launcher's own arguments, unchanged
//   "[NO_VER_SRV]"                when the marker file skipped the check
// Texts that came from the version reply must never add or end tokens: a
// value holding "[" or "]" (or, in a notice, "<", ">", "{", "}") is refused
// and its token left out; refused texts are named in `refused`.
#pragma once

#include <string>
#include <vector>

#include "VersionCheck.h" // NoticeItem, VersionCheckTexts

struct MainProgramCommandLine {
    std::vector<std::string> args;    // argv[1..] of the main program
    std::vector<std::string> refused; // what was left out, for a WARN line
};

MainProgramCommandLine BuildMainProgramCommandLine(std::string_view launcherToken, const VersionCheckTexts &texts,
                                                   const std::vector<std::string> &launcherArgs, bool bNoVersionServer);

// A text from the version reply that may stand inside a token's value: no
// "[" or "]" and no control characters.
bool IsSafeTokenValue(std::string_view value);
// A notice field: as above and also no "<", ">", "{" or "}".
bool IsSafeNoticeField(std::string_view value);
