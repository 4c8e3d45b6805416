// Download and decryption of one backed-up kind into a file of the caller's
// private folder, which outlives the client object.
#pragma once

#include "CUserDataServerManager.h"

#include <cstdint>
#include <string>

class CDailyLog;
class CDecryptedBackupFolder;
class IUserDataTransport;

// 0; a code of Init or of Getdown_fromServer. strPath is "" on failure.
int DownloadUserDataKind(IUserDataTransport &transport, const UserDataClientSettings &settings, CDailyLog &log,
                         int64_t llMiSeqNo, const std::string &strUserId, const std::string &strKind,
                         CDecryptedBackupFolder &scratch, std::string &strPath, int &nErrDetail);
