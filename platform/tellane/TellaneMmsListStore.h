// What the service answered to GetMmsData for a received multimedia message:
// its attachments (numbers, kinds, names, the pictures' service paths), kept
// beside the pictures themselves (TellanePictureStore.h), one small private
// file per message. While the service does not answer, the control still
// answers for a message whose list it keeps, with the pictures it stored.
//
// A kept list is read back as input from the disk: bounded in size and
// count, and refused whole unless every attachment is one the service could
// have answered.
#pragma once

#include "HVDObject.h"
#include "TellaneLog.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A message with more attachments than a network carries is no message.
inline constexpr std::size_t kTellaneMaxKeptAttachments = 32;
// Far above what that many attachments take.
inline constexpr std::size_t kTellaneMaxKeptListBytes = 64 * 1024;
inline constexpr std::size_t kTellaneMaxKeptProperties = 16;

// Below the picture folder. The space in it is a byte no service path of a
// picture holds, so it never meets a picture's folder.
inline constexpr char kTellaneMmsListFolderName[] = "attachment lists";

// A message number as the service names a record: 1 to 19 decimal digits.
bool IsTellaneRecordNumber(std::string_view text);

// The kept form of a message's attachments.
std::string FormatKeptMmsList(const std::string &strSmsLogNo, const std::vector<HVDObject> &attachments);

// The attachments of a kept form; nullopt (and why, in error) unless text is
// the kept form of that message within the bounds above, every attachment an
// HVDMmsData whose "Path" is a text that is empty or a service path of a
// picture (TellanePictureRelativePath).
std::optional<std::vector<HVDObject>> ParseKeptMmsList(std::string_view text, const std::string &strSmsLogNo,
                                                       std::string &error);

class CTellaneMmsListStore {
public:
    // Keeps the lists in pictureFolder/kTellaneMmsListFolderName (made private).
    CTellaneMmsListStore(const std::string &pictureFolder, TellaneLogHook log);

    // The service answered these attachments for the message. A list kept
    // as it is already is not written again: the windows ask for a
    // message's pictures each time they show it.
    void Keep(const std::string &strSmsLogNo, const std::vector<HVDObject> &attachments);
    // The service holds no attachments of the message (any more).
    void Forget(const std::string &strSmsLogNo);
    // The list kept for the message; nullopt when none is kept, or when the
    // file is refused (a WARN says why).
    std::optional<std::vector<HVDObject>> Find(const std::string &strSmsLogNo) const;

private:
    // Empty for a number that names no file.
    std::string FileOf(const std::string &strSmsLogNo) const;

    const std::string m_folder;
    TellaneLogHook m_log;
};
