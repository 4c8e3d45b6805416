// The password kept for automatic login: SEED-encrypted under a random key
// of this installation, kept in a 0600 file of the user's data folder, never
// under a key built into the program.
#pragma once

#include <string>

// <data home>/HV Halvick/install.key
std::string InstallKeyPathOf(const std::string& dataHome);

// 0 on success; otherwise the cipher library's error and an empty out.
int EncryptSavedPassword(const std::string& keyPath, const std::string& plain, std::string& encoded);
int DecryptSavedPassword(const std::string& keyPath, const std::string& encoded, std::string& plain);
