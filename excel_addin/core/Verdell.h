// libVerdell.so: what the spreadsheet program's host calls when the user
// clicks one of the add-in's cell-menu entries. The host reads its own
// object model through ISpreadsheetHost; everything else happens here.
#pragma once

#include "SpreadsheetSelection.h"

#define VERDELL_API __attribute__((visibility("default")))

// The message entry: the selected numbers become message recipients.
VERDELL_API void VerdellOnSendMessageClick(ISpreadsheetHost &host);
// The call entry: the one selected number is dialled.
VERDELL_API void VerdellOnMakeCallClick(ISpreadsheetHost &host);
