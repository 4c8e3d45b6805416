// The user's ten registered forwarding numbers (slots 0 to 9), kept in the
// settings table as USERDATA / MyTransNo_1 .. MyTransNo_10. The main window
// holds one copy; the call-settings page reads and changes it.
#pragma once

#include "call_setting_menu.h"

#include <string>

class CQDBManager;

class CCallSettingNumbers {
public:
    const RegisteredForwardNumbers &Numbers() const { return m_numbers; }
    const std::string &At(int slot) const { return m_numbers.at(static_cast<std::size_t>(slot)); }

    void Load(CQDBManager &db, const std::string &user);
    // Stores one slot; false when the database refused it (the copy keeps
    // the number, so a later store writes it again).
    bool Store(CQDBManager &db, const std::string &user, int slot, const std::string &digits);

private:
    RegisteredForwardNumbers m_numbers;
};
