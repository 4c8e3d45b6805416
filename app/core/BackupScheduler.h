// The one-minute scheduler of the main window: it counts the minutes of the
// whole run (never reset at a login) and names the backup at every
// twentieth of them. The timer's ticks drive it, so a test drives it too.
#pragma once

enum class SchedulerAction {
    None,
    // The user's data goes to the data server.
    Backup,
    // A twentieth minute while nobody is logged in: only logged.
    SkipNotLoggedIn,
};

class BackupScheduler {
public:
    static constexpr unsigned kBackupEveryMinutes = 20;

    SchedulerAction OnMinute(bool bLoggedIn);
    unsigned Counter() const { return m_uCounter; }

private:
    unsigned m_uCounter = 0;
};
