// Brings "Halvick.dat" from any earlier layout to the current one. Safe to
// run at every start: on an upgraded file it changes nothing.
#pragma once

class CQDBManager;

void Fix_Halvick_Table(CQDBManager& db);

// The message side tables that the message operations create at start-up.
void Create_MessageSideTables(CQDBManager& db);
