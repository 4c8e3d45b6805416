// The user identifier saved for automatic login: the setting of the whole PC
// (user identifier empty) in group "AUTO_LOGIN" under "USER_ID" of
// "Halvick.dat" in the program folder; "" when the file or the setting is
// missing. Sent with the patch request only.
#pragma once

#include <string>

std::string ReadSavedUserId(const std::string &programFolder);
