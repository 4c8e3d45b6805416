// Opens the web engine module on first use (see IWebEngine.h).
#pragma once

class IWebEngine;

// The process's web engine: the module already in the process (a test that
// links it), else the one in the program folder, opened now. Null (and the
// reason on stderr, once) when neither can be had; a later call tries again.
IWebEngine *WebEngine();
