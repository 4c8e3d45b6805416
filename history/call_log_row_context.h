// What the rows of a call list read from the program around them: the
// recording plans of the user's lines, the memo progress, the class names,
// the summary titles and the clock. Every call list makes its rows with it.
#pragma once

#include "call_log_rows.h"

class IHistoryHost;

// host outlives the context.
CallLogRowContext MakeCallLogRowContext(IHistoryHost &host);
