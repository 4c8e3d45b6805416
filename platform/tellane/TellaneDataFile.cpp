/*
 * Replaces one member's type "3" link and the group row it points to in an existing SQLite file.
 * The numbers and the file are checked before the database is opened, then two pairs of delete and
 * insert run in one transaction. A database error comes back as false with its text.
 */
#include "TellaneDataFile.h"

#include "CppSQLite3.h"

#include <filesystem>

namespace {

constexpr const char kDataFileName[] = "Pelta_A.dat";
// The company book's department links and groups.
constexpr const char kTeamLinkType[] = "3";

} // namespace

bool StoreUserTeam(const std::string &strFolder, const TellaneUserTeam &team, const std::string &strNow,
                   std::string *pstrError)
{
    const auto fail = [&](const std::string &why) {
        if (pstrError)
            *pstrError = why;
        return false;
    };
    if (team.llMemberNo < 1 || team.llTeamCode < 1)
        return fail("no member or department number");
    const std::filesystem::path path = std::filesystem::path(strFolder) / kDataFileName;
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined ends here like a
    // missing file.
    if (!std::filesystem::is_regular_file(path, ec))
        return fail("no data file at " + path.string());
    try {
        CppSQLite3DB db;
        db.open(path.string(), CppSQLite3DB::OpenMode::ReadWrite);
        db.setBusyTimeout(2000);
        // IMMEDIATE takes the write lock at once, waiting up to the two seconds set above, so a
        // busy file fails before any row is changed.
        db.execDML("BEGIN IMMEDIATE");
        try {
            auto link =
                db.compileStatement("DELETE FROM address_link WHERE al_type = ? AND mi_seqno = ? AND ad_seqno = ?");
            link.bind(1, kTeamLinkType);
            // The member number fills both mi_seqno and ad_seqno. The old department is not part
            // of the condition: when member 7 moves from 40 to 50, the link to 40 goes here and
            // one to 50 is added below.
            link.bind(2, team.llMemberNo);
            link.bind(3, team.llMemberNo);
            link.execDML();
            auto add = db.compileStatement(
                "INSERT INTO address_link (al_type, mi_seqno, ad_seqno, ag_seqno, al_udate) VALUES (?, ?, ?, ?, ?)");
            add.bind(1, kTeamLinkType);
            add.bind(2, team.llMemberNo);
            add.bind(3, team.llMemberNo);
            add.bind(4, team.llTeamCode);
            add.bind(5, strNow);
            add.execDML();
            // Clears the row of the new department only, so that a changed name replaces the old
            // one. The former department's group row stays.
            auto drop =
                db.compileStatement("DELETE FROM address_group WHERE ag_type = ? AND mi_seqno = ? AND ag_seqno = ?");
            drop.bind(1, kTeamLinkType);
            drop.bind(2, team.llMemberNo);
            drop.bind(3, team.llTeamCode);
            drop.execDML();
            auto group = db.compileStatement(
                "INSERT INTO address_group (ag_type, mi_seqno, ag_seqno, ag_name) VALUES (?, ?, ?, ?)");
            group.bind(1, kTeamLinkType);
            group.bind(2, team.llMemberNo);
            group.bind(3, team.llTeamCode);
            group.bind(4, team.strTeamName);
            group.execDML();
            db.execDML("COMMIT");
        } catch (...) {
            // Undoes the deletes as well as the inserts, then passes the exception on to the outer
            // handler.
            db.execDML("ROLLBACK");
            throw;
        }
    } catch (const CppSQLite3Exception &e) {
        return fail(e.errorMessage());
    }
    return true;
}
