// The program's database as its start needs it: opened, its tables brought
// up to date (the text indexes excepted: they are built later, on a thread
// of their own, while the program runs) and its journal a write-ahead log,
// so that the build and the long searches, each on a connection of its own,
// never make the program's connection wait nor wait for it. The opening
// runs on a thread of its own, so that the program can begin it while the
// toolkit loads its theme: reading the schema and checking every table take
// milliseconds of every start, and nothing before the main window's start
// uses the database. The main window waits for the work where its start
// comes to the database.
//
// Whether the file takes writes is tried after the opening, on a connection
// of its own: the try waits for the disk to flush the file twice or three
// times, longer than the rest of the opening, and the main window's start
// reads the database meanwhile. The start waits for its answer before it
// shows its first window (WaitWriteProbe).
//
// Nobody touches DB() between Begin and Wait; every member is called on one
// thread.
#pragma once

#include "CQDBManager.h"
#include "write_turns.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CTextIndexWorker;

class CStartDatabase {
public:
    // The program's database file in the program folder.
    static constexpr const char kFileName[] = "Halvick.dat";
    // A step of the text indexes' build reads this many stored rows (some
    // tens of milliseconds) in a transaction of its own.
    static constexpr int kIndexRowsPerStep = 2000;

    CStartDatabase();
    // Waits for work begun and never waited for (a start that ended before
    // it came to the database).
    ~CStartDatabase();
    CStartDatabase(const CStartDatabase &) = delete;
    CStartDatabase &operator=(const CStartDatabase &) = delete;

    // Begins opening kFileName in programFolder (ends with "/"); log: the
    // database logs its statements. Once: a later call does nothing.
    void Begin(const std::string &programFolder, bool log);
    bool HasBegun() const { return m_bBegun; }

    // Waits for the opening: true when the database is open and up to date;
    // false with the reason (the text OpenDB gives) when it could not be
    // opened, or when nothing was begun.
    bool Wait(std::string &strError);
    // Once Wait has said true: waits for the try of a write and says whether
    // the file takes writes; false with the reason when it takes none (DB()
    // is closed then). A full or failing disk is not refused: DB() keeps it
    // noted (PendingWriteFault) for the run to tell when a write fails.
    bool WaitWriteProbe(std::string &strError);

    CQDBManager &DB() { return m_db; }
    // Once Wait has said true: whether a text index is missing (or was left
    // half built).
    bool TextIndexesMissing() const { return m_bTextIndexesMissing; }
    // Builds the missing text indexes on a thread of their own (once);
    // onEnd runs on that thread when the build has ended. The build stops
    // when this object goes.
    void BeginTextIndexBuild(std::function<void()> onEnd);
    bool TextIndexBuildRunning() const;
    // Once a batch that set a text index aside (SetTextIndexAside) has been
    // committed: builds the missing indexes beside, as at the start (the
    // build under way goes on with them; otherwise a new one begins, and
    // onEnd runs on its thread when it has ended). Nothing happens while
    // every index is whole.
    void CatchUpTextIndexes(std::function<void()> onEnd);

private:
    void Run(std::string programFolder);
    void Open(const std::string &programFolder);
    // On the thread, after the opening, through a connection of its own:
    // whether a write went through.
    bool ProbeWrites(const std::string &programFolder);
    void RefuseNotWritable();

    // Before the connection that marks it, which goes before it.
    CWriteTurns m_turns;
    CQDBManager m_db;
    bool m_bBegun = false;
    std::string m_strPath;
    // Written by the thread before it tells the opening done, read after.
    bool m_bOpened = false;
    std::string m_strError;
    bool m_bTextIndexesMissing = false;
    bool m_bReadOnly = false;
    std::mutex m_mutex;
    std::condition_variable m_openingDone;
    bool m_bOpeningDone = false;
    // Written by the thread, read after the join.
    bool m_bProbeClean = false;
    bool m_bProbeWaited = false;
    std::thread m_thread;
    // Goes first: it writes through a connection of its own on m_strPath.
    std::unique_ptr<CTextIndexWorker> m_pTextIndexWorker;
};
