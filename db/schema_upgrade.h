// Brings "Halvick.dat" from any earlier layout to the current one. Safe to
// run at every start: on an upgraded file it changes nothing.
#pragma once

class CQDBManager;

void Fix_Halvick_Table(CQDBManager& db);

// Indexes for the lists of the history pages and the address book; run
// after the message side tables exist.
void Create_LookupIndexes(CQDBManager& db);

// The message side tables that the message operations create at start-up.
void Create_MessageSideTables(CQDBManager& db);

// What the program runs on "Halvick.dat" once it opened, before any other
// use: the upgrade, the message side tables, the lookup indexes and the
// text indexes (text_index.h).
void PrepareDatabaseAtStart(CQDBManager& db);

// The same without the text indexes, which take long on a long history:
// the caller builds them a few rows at a time (CTextIndexBuilder) while the
// file is in use.
void PrepareDatabaseBeforeTextIndexes(CQDBManager& db);
