// The user's application-data folder and the program's folders inside it.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kUserFolderName = "HV Halvick";
inline constexpr std::string_view kBackupFolderName = "BackupData";

// $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share; empty
// when the user has no home folder.
std::string DefaultUserDataHome();

// <data home>/HV Halvick/BackupData; empty when dataHome is.
std::string BackupFolderOf(const std::string &dataHome);

// <data home>/HV Halvick/SyncRecordData.txt, the work file of the recording
// records reported by the service; empty when dataHome is. It lives with the
// user's data rather than in the program folder, which its user need not be
// able to write.
std::string SyncRecordDataFileOf(const std::string &dataHome);

// <data home>/HV Halvick/MMS_Recv, where the operator control keeps the
// pictures of received multimedia messages; empty when dataHome is.
std::string ReceivedPictureFolderOf(const std::string &dataHome);
