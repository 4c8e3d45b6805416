// Loading the skin bitmaps and making the skinned windows' fonts.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/icon.h>

#include <string>
#include <string_view>

// A skin picture by file name or resource number (skin_names.h). Magenta
// (255,0,255) becomes the bitmap's mask unless the file carries its own
// alpha. An invalid bitmap when the file is missing or unreadable; the path
// is then written to stderr (never a message box: the program may run
// without a display to answer one).
wxBitmap LoadSkinBitmap(std::string_view name);
wxBitmap LoadSkinBitmap(unsigned id);
// Lets go of every decoded picture no window holds; for a program about to
// wait idle for the user. A picture asked for again is decoded again.
void ReleaseUnusedSkinBitmaps();
// A skin picture's size from its file's header, without decoding it; (0, 0)
// when the file is missing or is not a PNG.
wxSize SkinBitmapSize(std::string_view name);
wxIcon LoadSkinIcon(unsigned id);

// A font as the windows design them: face (UTF-8; "돋움" resolves to
// NanumGothic through the program's font alias; none is the windows' own
// "돋움", as a Korean system's default face), GDI height in pixels, bold.
wxFont SkinFont(const std::string &face, int height, bool bold);
