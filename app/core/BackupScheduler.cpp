/*
 * Counts before testing, logged in or not, so the first hit is tick 20.
 */
#include "BackupScheduler.h"

SchedulerAction BackupScheduler::OnMinute(bool bLoggedIn)
{
    ++m_uCounter;
    if (m_uCounter % kBackupEveryMinutes != 0)
        return SchedulerAction::None;
    return bLoggedIn ? SchedulerAction::Backup : SchedulerAction::SkipNotLoggedIn;
}
