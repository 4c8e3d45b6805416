// The message pictures our pages may show (served by the web engine's
// scheme; see CLocalPictureGrants). Both open the web engine when it is not
// open yet; without it nothing is granted.
#pragma once

#include <string>

// Lets our pages show the picture file under LocalPictureUrl's address;
// false when the file is no picture.
bool GrantLocalPicture(const std::string &path);

// Whether a page was handed that picture (its path as the pages have it).
bool IsLocalPictureGranted(const std::string &path);
