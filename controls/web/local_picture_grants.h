// Message pictures are the user's own files, but WebKit refuses file
// addresses inside the pages our scheme serves. The scheme serves them
// itself under "hvres://app/local/<escaped path>": only pictures, and only
// files the program has handed to one of its pages.
#pragma once

#include <set>
#include <string>

class CLocalPictureGrants {
public:
    // Lets the pages show the file, under the path the pages are given
    // (backslashes as slashes). False when the name is no picture.
    bool Grant(const std::string &path);
    bool IsGranted(const std::string &path) const;

private:
    std::set<std::string> m_paths;
};

// A picture's address under our scheme, every byte but the unreserved ones
// escaped (as the pages' encodeURIComponent does).
std::string LocalPictureUrl(const std::string &path);

// The path a local picture address names, empty when the address is not
// one, holds a broken escape, a NUL or a relative path.
std::string LocalPicturePath(const std::string &url);

// A name ending in one of the picture types our pages show.
bool IsPictureName(const std::string &path);
