// The tree's strip of 21 pictures (15 x 16): folders of the three books,
// the root marks and the four phone kinds, drawn here at the designed sizes
// and colours.
#pragma once

#include <wx/bitmap.h>

#include <vector>

const std::vector<wxBitmap> &AddressbookImages();
