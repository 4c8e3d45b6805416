// Records kept beside the database records but never stored: the service's
// block list, the launcher's notice popups and the thank-you templates.
#pragma once

#include "record_list.h"

#include <set>
#include <string>
#include <utility>

// The numbers blocked on one of the user's lines. Numbers are kept exactly as
// the service lists them; matching is byte for byte.
class CAddressBlockData {
public:
    explicit CAddressBlockData(std::string name) : m_strName(std::move(name)) {}

    // Only mode 1 stores; kind 1 is a call block, kind 2 a message block.
    // Anything else is ignored, as the service may list entries we do not use.
    void AddBlockPhone(int kind, int mode, const std::string& number);
    void Copy(const CAddressBlockData& src);
    void Clear();

    std::string m_strName;  // the user's line
    std::set<std::string> m_setCallBlockPhone;
    std::set<std::string> m_setSmsBlockPhone;
};

class CAddressBlockDataList : public CRecordList<CAddressBlockData> {
public:
    // True whatever the kind of the block: a number blocked only for
    // messages counts as blocked.
    bool IsBlocked(const std::string& number) const;
    bool IsBlocked_ByName(const std::string& number, const std::string& line) const;
};

// One notice popup handed over by the launcher after login.
class CClientNotiPopup {
public:
    std::string m_strNotiId;
    std::string m_strSeq;
    std::string m_strUrl;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// One thank-you message template of the service.
class CSmsThankTemplateData {
public:
    CSmsThankTemplateData(std::string subject, std::string body)
        : m_strSubject(std::move(subject)), m_strBody(std::move(body))
    {
    }

    std::string m_strSubject;
    std::string m_strBody;
};

class CSmsThankTemplateDataList : public CRecordList<CSmsThankTemplateData> {
public:
    // The record stays the list's; null when the index is out of range.
    CSmsThankTemplateData* GetAt(int nIndex) const;
};
