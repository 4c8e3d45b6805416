// WebKit takes one handler per scheme for the whole process and binds it to
// the web view that registered it. A hidden web view of its own registers
// our scheme once and lives as long as the program, so that web windows
// can come and go.
#pragma once

#include <string>

// Registers our scheme on first use; later calls do nothing.
void EnsureOwnSchemeRegistered();

// Lets our pages show the picture file under LocalPictureUrl's address;
// false when the file is no picture (see CLocalPictureGrants).
bool GrantLocalPicture(const std::string &path);

// Whether a page was handed that picture (its path as the pages have it).
bool IsLocalPictureGranted(const std::string &path);
