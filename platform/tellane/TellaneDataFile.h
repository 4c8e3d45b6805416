// The control keeps the company book's department of its user in its own data
// file ("Pelta_A.dat" in its folder): a link of the member to the department's
// group (type "3") and the group's name. The stand-in writes them after each
// accepted login from what the service reports, so the file follows a team
// change made on the service side, as the control's own file does.
#pragma once

#include <cstdint>
#include <string>

// The control's folder inside the program folder.
inline constexpr const char kTellaneControlFolderName[] = "Velmora";

struct TellaneUserTeam {
    int64_t llMemberNo = 0;  // AUTH/SEQNO
    int64_t llTeamCode = 0;  // AUTH/CG_SEQNO
    std::string strTeamName; // AUTH/TEAM
};

// Replaces the member's department link and its group's name in the data file
// of folder (a folder text, with or without its final "/"). Nothing is created:
// a missing file, a member or team number below 1 leave everything as it is
// and return false with *pstrError set. One transaction: both rows or neither.
bool StoreUserTeam(const std::string &strFolder, const TellaneUserTeam &team, const std::string &strNow,
                   std::string *pstrError);
