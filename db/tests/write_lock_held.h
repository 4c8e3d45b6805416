// Another connection holding the data file's write lock longer than the
// program's busy wait, and letting go of it right when the wait gives up:
// whatever the program then runs finds the file free, as when a writer
// beside it (a text index being built) ends a moment after the program's
// begin was refused.
#pragma once

#include "CQDBManager.h"
#include "CppSQLite3.h"

#include <sqlite3.h>

#include <string>

class CWriteLockHeldPastTheWait {
public:
    CWriteLockHeldPastTheWait(CQDBManager& db, const std::string& path) : m_db(db)
    {
        m_other.open(path);
        m_other.execDML("BEGIN IMMEDIATE;");
        sqlite3_busy_handler(m_db.Connection().handle(), &GiveUp, this);
    }
    ~CWriteLockHeldPastTheWait()
    {
        LetGo();
        m_db.Connection().setBusyTimeout(2000);
    }
    CWriteLockHeldPastTheWait(const CWriteLockHeldPastTheWait&) = delete;
    CWriteLockHeldPastTheWait& operator=(const CWriteLockHeldPastTheWait&) = delete;

    // How often the program's wait gave up.
    int Refusals() const { return m_nRefusals; }

private:
    static int GiveUp(void* self, int)
    {
        auto* held = static_cast<CWriteLockHeldPastTheWait*>(self);
        ++held->m_nRefusals;
        held->LetGo();
        return 0;
    }
    void LetGo()
    {
        if (m_bHeld)
            m_other.execDML("ROLLBACK;");
        m_bHeld = false;
    }

    CQDBManager& m_db;
    CppSQLite3DB m_other;
    bool m_bHeld = true;
    int m_nRefusals = 0;
};
