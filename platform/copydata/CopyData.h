// Copy-data between the programs of one user: WM_COPYDATA to a window found
// by its title, over a Unix socket in the user's run-time folder.
#pragma once

#include "CCopyDataListener.h"
#include "CopyDataSend.h"
