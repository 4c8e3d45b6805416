// The tree's 21 pictures (15 x 16), cut from the address book's skin strip:
// folders of the three books, the root marks and the four phone kinds.
#pragma once

#include <wx/bitmap.h>

#include <vector>

const std::vector<wxBitmap> &AddressbookImages();
