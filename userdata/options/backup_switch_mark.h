// The automatic data backup switched on in the options window runs its
// first backup, then saves the option. A program ended in between (killed,
// a crash, the power gone) saved nothing, and its user would find the option
// off without a word: a mark kept in the settings table while the switch-on
// runs tells the user's next login so.
#pragma once

#include <string>

class CQDBManager;

// Set for the connection's user while the object lives; its end, on every
// road out of the switch-on, takes the mark away again.
class CBackupSwitchOnMark {
public:
    explicit CBackupSwitchOnMark(CQDBManager &db);
    ~CBackupSwitchOnMark();
    CBackupSwitchOnMark(const CBackupSwitchOnMark &) = delete;
    CBackupSwitchOnMark &operator=(const CBackupSwitchOnMark &) = delete;

private:
    CQDBManager &m_db;
    std::string m_strUserID;
};

// At the login of the connection's user: the text that says a switch-on of
// theirs was cut short, the mark then taken away; "" when none was.
std::string TakeCutBackupSwitchOnText(CQDBManager &db);
