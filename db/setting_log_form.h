// Which settings rows carry a secret or an identifier, so that the statement
// log never writes a saved password's cipher text and writes identifiers
// masked. A new secret setting is added here.
#pragma once

#include "db_value.h"

#include <string_view>

inline DbLogForm SettingValueLogForm(std::string_view group, std::string_view name)
{
    if (group == "AUTO_LOGIN" && name == "USER_PASSWORD")
        return DbLogForm::Secret;
    if (group == "AUTO_LOGIN" && name == "USER_ID")
        return DbLogForm::Identifier;
    return DbLogForm::Plain;
}

// The names of FIRST_LOGIN_MARK are user identifiers.
inline DbLogForm SettingNameLogForm(std::string_view group)
{
    return group == "FIRST_LOGIN_MARK" ? DbLogForm::Identifier : DbLogForm::Plain;
}
