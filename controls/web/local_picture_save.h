// "PC에 저장" on a message picture of our pages. The pages cannot hand a
// file to a save dialog here, so they name the picture and the program
// saves it: the save dialog with the picture's file name, then the picture
// drawn as JPEG under the chosen name. Only a picture the program handed
// to one of its pages is saved.
#pragma once

#include <functional>
#include <string>

class wxWindow;

enum class LocalPictureSave { Saved, Cancelled, Refused, Failed };

// The chosen file for a default name; empty when the user cancelled.
using PictureFileChooser = std::function<std::string(const std::string &defaultName)>;

// The save dialog of our windows for a picture.
std::string ChoosePictureFile(wxWindow *parent, const std::string &defaultName);

// Written to a temporary file beside the target and renamed over it, so a
// failed write leaves a file of that name as it was.
LocalPictureSave SaveLocalPictureAs(const std::string &pagePath, const PictureFileChooser &choose);

// What the user is told when a picture could not be saved.
inline constexpr char kPictureSaveFailedText[] = "사진을 저장하지 못했습니다.";
