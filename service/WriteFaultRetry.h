// When the histories that failed writes of the database lost are read again
// from the service: as soon as a write of the data file works again (the
// first write that works, or the probe of the scheduler's minute), but at
// most once in each of the scheduler's minutes, so that a disk on which
// small writes work and a whole history does not costs one download a
// minute, not one at every incoming call. The pause between two tries is
// thus never longer than the minute, whatever room the disk has.
#pragma once

class CWriteFaultRetry {
public:
    // A write failed: the histories are owed.
    void Owe() { m_bOwed = true; }
    bool Owed() const { return m_bOwed; }
    // Owed, and no try ran yet in this minute of the scheduler.
    bool Due() const { return m_bOwed && !m_bTriedThisMinute; }
    // The scheduler's minute began: the next try may run.
    void NewMinute() { m_bTriedThisMinute = false; }
    // A try ran; bWhole: everything owed was read and stored.
    void Retried(bool bWhole);
    // Nothing owed any more (the user logged out: the next login reads it all).
    void Forget();

private:
    bool m_bOwed = false;
    bool m_bTriedThisMinute = false;
};
