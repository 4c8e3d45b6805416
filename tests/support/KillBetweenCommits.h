// Ends a child process that writes a database row by row with SIGKILL once
// the database holds some of its rows, as a user's PC ends a program in
// the middle of its work. The kill lands between two of its commits: the
// test takes the file's write lock first, so the cut is clean whatever the
// machine's speed. Reads and the lock are tried between the writer's
// commits, never left to SQLite's own wait, which loses every race to a
// writer that commits without a pause.
#pragma once

#include "CppSQLite3.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace test_support {

struct KillResult {
    bool bKilled = false; // false: it ended or never wrote enough in time
    int nRowsSeen = 0;
    std::string strWhy;
};

// args[0] is the program; countSql counts the rows it writes.
inline KillResult RunAndKillBetweenCommits(std::vector<std::string> args, const std::string &dbPath,
                                           const std::string &countSql, int nAtLeast,
                                           std::chrono::seconds limit = std::chrono::seconds(180))
{
    KillResult result;
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        result.strWhy = "did not start";
        return result;
    }
    CppSQLite3DB db;
    db.open(dbPath);
    db.setBusyTimeout(0);
    const auto rows = [&] {
        try {
            CppSQLite3Query q = db.execQuery(countSql);
            result.nRowsSeen = q.eof() ? result.nRowsSeen : q.getIntField(0);
        } catch (const CppSQLite3Exception &) {
        }
        return result.nRowsSeen;
    };
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    bool bLocked = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            result.strWhy = "ended by itself after " + std::to_string(result.nRowsSeen) + " rows";
            return result;
        }
        if (rows() >= nAtLeast) {
            try {
                db.execDML("BEGIN IMMEDIATE");
                bLocked = true;
                break;
            } catch (const CppSQLite3Exception &) {
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    if (bLocked)
        db.execDML("ROLLBACK");
    result.bKilled = bLocked && WIFSIGNALED(status);
    if (!result.bKilled && result.strWhy.empty())
        result.strWhy = "too few rows in time: " + std::to_string(result.nRowsSeen);
    return result;
}

} // namespace test_support
