// Reads the font configuration on a thread of its own while the toolkit
// loads its theme. The login window is the first to draw text, and its first
// text box would otherwise wait for fontconfig to read some sixty
// configuration files and its caches (tens of milliseconds before the window
// can show). The toolkit finds the configuration already read and uses it as
// it is: the same files, read once, only earlier.
//
// Started once the process's environment is final (the font alias and the
// locale's variables are set: the configuration reads them, and changing the
// environment while another thread reads it is unsafe).
#pragma once

#include <thread>

class CFontConfigWarmUp {
public:
    CFontConfigWarmUp();
    // Waits for the reading to end (it never waits on anything but files).
    ~CFontConfigWarmUp();
    CFontConfigWarmUp(const CFontConfigWarmUp &) = delete;
    CFontConfigWarmUp &operator=(const CFontConfigWarmUp &) = delete;

    // False when no fontconfig is loaded in the process (nothing to read).
    bool IsStarted() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};
