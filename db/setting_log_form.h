// Which settings rows carry a secret, an identifier or a message text, so
// that the statement log never writes a saved password's cipher text nor a
// saved message, and writes identifiers masked. A new secret setting is
// added here.
#pragma once

#include "db_value.h"

#include <string_view>

inline DbLogForm SettingValueLogForm(std::string_view group, std::string_view name)
{
    if (group == "AUTO_LOGIN" && name == "USER_PASSWORD")
        return DbLogForm::Secret;
    if (group == "AUTO_LOGIN" && name == "USER_ID")
        return DbLogForm::Identifier;
    // The nine saved messages of the compose panel.
    if (group == "USERDATA" && name.starts_with("MyLmsMsg_"))
        return DbLogForm::Content;
    return DbLogForm::Plain;
}

// The names of FIRST_LOGIN_MARK are user identifiers.
inline DbLogForm SettingNameLogForm(std::string_view group)
{
    return group == "FIRST_LOGIN_MARK" ? DbLogForm::Identifier : DbLogForm::Plain;
}
