// At the end of the program the start-with-session entry is written again
// from the PC's stored switch, so that it matches what the user chose.
#pragma once

class IUserOptHost;

// "1" writes the current user's entry; anything else (or no row) removes
// both the machine's and the user's entries.
void ApplyAutoRunAtExit(IUserOptHost &host);
