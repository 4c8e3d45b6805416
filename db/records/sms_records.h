// Message records: one message of the history and the attachments of a
// multimedia message.
#pragma once

#include "record_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One attachment of a multimedia message, as the service reports it.
struct _MMS_DATA {
    bool operator==(const _MMS_DATA&) const = default;

    int64_t llDBID = -1;  // the attachment's record number in the service
    short nIndex = 0;
    std::string strType;
    std::string strName;
    std::string strPath;
};

// One row of SmsLog or SmsBlockedLog, plus the attachments fetched from the
// service and the recipient count of a reserved sending.
class CSmsLogTbData {
public:
    CSmsLogTbData() = default;
    CSmsLogTbData(const CSmsLogTbData& other);
    CSmsLogTbData& operator=(const CSmsLogTbData& other);
    CSmsLogTbData(CSmsLogTbData&&) = default;
    CSmsLogTbData& operator=(CSmsLogTbData&&) = default;
    ~CSmsLogTbData() = default;

    // Every field, the attachments as a list of the record's own: a source
    // without attachments leaves this record without any either.
    void Copy(const CSmsLogTbData* src);

    std::string m_strUserID;
    int64_t m_llSmsLogNo = 0;
    int m_nSmsDirect = 0;  // 1 sent, 2 received
    std::string m_strSmsTime;
    std::string m_strCallerPhone;
    std::string m_strCalleePhone;
    std::string m_strReplyPhone;
    int m_nSmsType = 0;
    std::string m_strMessage;
    int m_nSmsResult = 0;
    int m_nSmsKind = 0;
    int m_nAgType = 0;
    int64_t m_llArNo = 0;
    std::string m_strPeerName;
    int64_t m_llReserveGroupNo = 0;
    std::string m_strReserveTime;
    std::unique_ptr<std::vector<_MMS_DATA>> m_pMmsDataList;  // null until fetched
    int m_nReserveCount = 0;
    int m_nBlock = 0;  // SmsBlockedLog only: 1 or 2 for a blocked message
};

class CSmsLogTbDataList : public CRecordList<CSmsLogTbData> {};
