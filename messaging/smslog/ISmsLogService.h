// What the message history needs of the program beyond the history pages'
// host: the service's messages, a message's pictures, the compose panel for
// a message to forward, the conversation window and what a reserved
// message's row buttons need. The main window implements it; tests fake it.
#pragma once

#include "reserved_row_commands.h"
#include "sms_records.h"

#include <string>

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
    // The conversation with the message's other party on that line of the
    // user ("" for every line).
    virtual void OpenChat(const CSmsLogTbData &sms, const std::string &strUserPhone) = 0;
    // The service, boxes and compose panel a reserved message's cancel and
    // edit buttons use.
    virtual IReservedRowHost &ReservedRows() = 0;
};
