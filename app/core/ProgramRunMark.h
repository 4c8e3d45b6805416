// The mark in the settings table (COMMON/PROGRAM_EXIT_CODE, no user) that
// tells the next start whether this run ended normally: "START" while the
// program runs, "END" once its main window was destroyed.
#pragma once

class CQDBManager;

// Reads the mark of the previous run, then marks this run as started. True
// when the previous run did not end normally (a mark other than "" or "END").
bool MarkProgramStart(CQDBManager &db);
void MarkProgramEnd(CQDBManager &db);
