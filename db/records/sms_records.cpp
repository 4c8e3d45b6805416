/*
 * Copies a message record field by field, because the attachment list sits behind a unique_ptr,
 * which cannot be copied by default. The copy constructor and copy assignment both rely on Copy,
 * so a field added to the record must be added there too.
 */
#include "sms_records.h"

CSmsLogTbData::CSmsLogTbData(const CSmsLogTbData& other)
{
    Copy(&other);
}

CSmsLogTbData& CSmsLogTbData::operator=(const CSmsLogTbData& other)
{
    Copy(&other);
    return *this;
}

void CSmsLogTbData::Copy(const CSmsLogTbData* src)
{
    if (!src || src == this)
        return;
    m_strUserID = src->m_strUserID;
    m_llSmsLogNo = src->m_llSmsLogNo;
    m_nSmsDirect = src->m_nSmsDirect;
    m_strSmsTime = src->m_strSmsTime;
    m_strCallerPhone = src->m_strCallerPhone;
    m_strCalleePhone = src->m_strCalleePhone;
    m_strReplyPhone = src->m_strReplyPhone;
    m_nSmsType = src->m_nSmsType;
    m_strMessage = src->m_strMessage;
    m_nSmsResult = src->m_nSmsResult;
    m_nSmsKind = src->m_nSmsKind;
    m_nAgType = src->m_nAgType;
    m_llArNo = src->m_llArNo;
    m_strPeerName = src->m_strPeerName;
    m_llReserveGroupNo = src->m_llReserveGroupNo;
    m_strReserveTime = src->m_strReserveTime;
    // The vector itself is duplicated, so later changes to one record's attachments do not reach
    // the other.
    m_pMmsDataList = src->m_pMmsDataList
                         ? std::make_unique<std::vector<_MMS_DATA>>(*src->m_pMmsDataList)
                         : nullptr;
    m_nReserveCount = src->m_nReserveCount;
    m_nBlock = src->m_nBlock;
}
