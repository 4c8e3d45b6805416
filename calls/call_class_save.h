// The eight call classes' names (settings USER / CALL_CLASS / Class1..8):
// reading them, what a save of the editor changes, and the save itself.
#pragma once

#include <array>
#include <map>
#include <string>

class CQDBManager;

inline constexpr int kCallClassCount = 8;
inline constexpr std::size_t kCallClassNameMaxBytes = 15;
// What an unnamed class's box shows; it counts as no name.
inline constexpr const char *kCallClassPlaceholder = "통화구분명 입력";

using CallClassNames = std::array<std::string, kCallClassCount>; // classes 1..8

// Named classes only, by number.
std::map<int, std::string> LoadCallClasses(CQDBManager &db, const std::string &user);

// The box's text as a name: the placeholder is none, and the name is cut to
// 15 bytes of code page 949.
std::string CallClassNameOf(const std::string &boxText);

// True when a box's name differs from the one shown when the editor was filled.
bool CallClassesChanged(const CallClassNames &shown, const CallClassNames &names);

// Replaces the stored names with `names` in one transaction: a class whose
// name was cleared (named in `shown`, empty in `names`) is removed from every
// call of the file, whoever's. A class that stays unnamed is left alone: the
// calls are shared by every user of the file, and another user may have
// named it. False (nothing changed) when the database refused any step.
bool SaveCallClasses(CQDBManager &db, const std::string &user, const CallClassNames &shown,
                     const CallClassNames &names);
