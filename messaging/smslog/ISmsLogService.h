// What the message history needs of the program beyond the history pages'
// host: the service's messages, a message's pictures, and the compose panel
// for a message to forward. The main window implements it; tests fake it.
#pragma once

#include "sms_records.h"

#include <cstdint>
#include <vector>

class ISmsLogService {
public:
    virtual ~ISmsLogService() = default;
    // Replaces the stored messages with the service's.
    virtual void DownloadSmsLogAll() = 0;
    // The pictures of a multimedia message; left empty when the service
    // cannot list them.
    virtual void GetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list) = 0;
    // The compose panel takes the message's text and pictures.
    virtual void ReuseSms(const CSmsLogTbData &sms) = 0;
};
