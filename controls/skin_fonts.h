// The fonts of the skinned windows. The windows name the face "돋움" (and a
// few other Windows faces); a fontconfig alias shipped with the program maps
// them to the Nanum fonts.
#pragma once

#include <string>

// The alias file under the resources folder.
inline constexpr const char kFontAliasFile[] = "fonts/halvick-fonts.conf";
// The system's fontconfig file when FONTCONFIG_FILE names none.
inline constexpr const char kSystemFontConfig[] = "/etc/fonts/fonts.conf";

// Text of a fontconfig file that loads baseConfig and then aliasFile (both
// absolute paths; XML-escaped here).
std::string FontConfigWrapperText(const std::string &baseConfig, const std::string &aliasFile);

// Makes the aliased faces resolve to the Nanum fonts for this process: writes
// a small fontconfig file that includes the configuration in force (the
// system's, or FONTCONFIG_FILE's) and the alias file, into the user's
// runtime folder (or, without one, the user's cache folder "HV Halvick"),
// and points FONTCONFIG_FILE at it. The alias file is looked up under
// programFolder's "resources/" first, then where ResourcePath finds it.
// Fontconfig reads the variable once, when it first initialises: call this
// before the toolkit creates any font (in the application object's
// constructor or in main). Returns false, changing nothing, when no alias
// file is found or the file cannot be written; the program then runs with
// the system's fallback fonts.
bool InstallFontAlias(const std::string &programFolder);

// Point size for a font designed as a GDI height in pixels. A positive
// height is the cell height: the line of the stand-in face must stay within
// it, or a label in a box of that height is cut at the bottom; a negative
// one is the em height itself; 0 takes 9 points. At 96 dots per inch a
// pixel is three quarters of a point.
double SkinFontPointSize(int gdiHeight);
// The stand-in face's ascent and descent in em (NanumGothic's).
inline constexpr double kSkinFaceAscentEm = 0.92;
inline constexpr double kSkinFaceDescentEm = 0.23;
// The line the toolkit lays out for the stand-in face at an em of so many
// pixels: ascent and descent are each rounded up to whole pixels.
int SkinFaceLinePixels(double emPixels);

// The face a skin font without one gets: a Korean system's default face.
inline constexpr const char kSkinDefaultFace[] = "돋움";

// The font a control gets from SkinFont(face, height, bold), as the toolkit
// is asked for it: a Pango description of the face, the weight and whole
// points (wx hands a control's font to GTK in whole points, the fraction
// dropped).
std::string SkinFontToolkitDescription(const std::string &face, int height, bool bold);

// A font a window asks the toolkit for as it first shows, and what it asks
// of it: its metrics (a text box sizing itself) and a line it shows in it.
struct ToolkitFontUse {
    std::string description; // Pango's (SkinFontToolkitDescription gives a skin font's)
    bool bMetrics = false;
    std::string text; // UTF-8; empty when nothing is laid out
};
