// The mark in the settings table (COMMON/PROGRAM_EXIT_CODE, no user) that
// tells the next start whether this run ended normally: "START" while the
// program runs, "END" once its main window was destroyed.
#pragma once

class CQDBManager;

// Reads the mark of the previous run, then marks this run as started. True
// when the previous run did not end normally (a mark other than "" or "END").
// Such a run may have lost calls and messages the service had pushed to it:
// the user who logged in last (the one whose login that run held, when it
// held one) then owes both histories a reading again at that user's next
// login (HistoryHeal.h), owed before the mark changes so that a start cut
// in between owes them again.
bool MarkProgramStart(CQDBManager &db);
void MarkProgramEnd(CQDBManager &db);
