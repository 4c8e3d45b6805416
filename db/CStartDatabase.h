// The program's database as its start needs it: opened, its tables brought
// up to date (the text indexes excepted: they are built later, a few rows at
// a time) and the builder of those indexes ready. The work runs on a thread
// of its own, so that the program can begin it while the toolkit loads its
// theme: reading the schema and checking every table take milliseconds of
// every start, and nothing before the main window's start uses the database.
// The main window waits for the work where its start comes to the database.
//
// Nobody touches DB() between Begin and Wait; every member is called on one
// thread.
#pragma once

#include "CQDBManager.h"

#include <memory>
#include <string>
#include <thread>

class CTextIndexBuilder;

class CStartDatabase {
public:
    // The program's database file in the program folder.
    static constexpr const char kFileName[] = "Halvick.dat";
    // A step of the text indexes' build reads this many stored rows (some
    // tens of milliseconds), then the program's events run again.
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

    // Waits for the work: true when the database is open and up to date;
    // false with the reason (the text OpenDB gives) when it could not be
    // opened, or when nothing was begun.
    bool Wait(std::string &strError);

    CQDBManager &DB() { return m_db; }
    // The text indexes' builder, once Wait has said true (then null).
    std::unique_ptr<CTextIndexBuilder> TakeTextIndexBuilder();

private:
    void Run(std::string programFolder);

    CQDBManager m_db;
    bool m_bBegun = false;
    // Written by the thread, read after the join.
    bool m_bOpened = false;
    std::string m_strError;
    std::unique_ptr<CTextIndexBuilder> m_pTextIndexBuilder;
    std::thread m_thread;
};
