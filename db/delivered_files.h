// The database files the installation delivers in the program folder.
#pragma once

#include <string>
#include <vector>

// Creates "Halvick.dat" (base tables) and "AddressbookImport.dat" (the
// import work tables) in folder, which ends with "/". Each is written to a
// temporary name and renamed, so a file already there is never left half
// made; an existing file is kept unless overwrite is set. Both are private
// to the user (0600): "Halvick.dat" holds the saved password's ciphertext.
// False with a reason on failure.
bool CreateDeliveredDatabases(const std::string& folder, bool overwrite, std::string& error);
bool CreateDatabaseFile(const std::string& path, const std::vector<std::string>& statements, bool overwrite,
                        std::string& error);
