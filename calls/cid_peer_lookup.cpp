#include "cid_peer_lookup.h"

#include "CQDBManager.h"
#include "daily_log.h"
#include "text_util.h"

std::string JoinCompanyText(const std::string &company, const std::string &team, const std::string &title)
{
    std::string text;
    for (const std::string *part : {&company, &team, &title}) {
        if (part->empty())
            continue;
        if (!text.empty())
            text += " / ";
        text += *part;
    }
    return text;
}

CidPeerName CidPeerLookup::FindName(const std::string &peer, bool withCallerInfo, const std::string &spamDesc,
                                    const std::string &companyName, int spamCount) const
{
    CidPeerName name;
    const std::string formatted = FormatPhoneNumber(peer);
    CAddressTbDataList entries;
    m_db.Address_Search_ByQuery(CQDBManager::AddressFilter::Phone, peer,
                                CQDBManager::AddressOrder::BookAsc_NumberDesc, entries);
    if (!entries.IsEmpty()) {
        const CAddressTbData &entry = *entries.m_listData.front();
        name.strDisplay = StringFormat("%s (%s)", entry.m_strArName.c_str(), formatted.c_str());
        name.strCompany = JoinCompanyText(entry.m_strCompany, entry.m_strTeam, entry.m_strTitle);
        name.nAgType = entry.m_nAgType;
        name.llArNo = entry.m_llArNo;
        return name;
    }
    if (withCallerInfo && !companyName.empty()) {
        name.strDisplay = StringFormat("%s (%s)", companyName.c_str(), formatted.c_str());
        const std::string count = spamCount > 0 ? StringFormat("스팸신고 %d건", spamCount) : std::string();
        name.strCompany = spamDesc + (!spamDesc.empty() && !count.empty() ? " / " : "") + count;
        name.bFromCallerInfo = 1;
        return name;
    }
    CQDBManager::CallLogSearch criteria;
    criteria.strPeerPhoneEndsWith = peer;
    criteria.nLimit = 1;
    CCallLogTbDataList calls;
    if (!peer.empty())
        m_db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeDesc, calls);
    if (!calls.IsEmpty() && !calls.m_listData.front()->m_strPeerName.empty()) {
        name.strDisplay = StringFormat("%s (%s)", calls.m_listData.front()->m_strPeerName.c_str(), formatted.c_str());
        return name;
    }
    name.strDisplay = formatted;
    return name;
}

CidMemoInfo CidPeerLookup::FindMemoBefore(const std::string &peer, const std::string &time) const
{
    CidMemoInfo info;
    CCallMemoTbDataList memos;
    m_db.CallMemo_GetList_ByOrderRule(peer, time, CallMemoPeerPage::Before, memos);
    info.nCount = memos.GetCount();
    if (!memos.IsEmpty()) {
        const CCallMemoTbData &newest = *memos.m_listData.front();
        info.strModTime = newest.m_strModTime;
        info.strMemo = newest.m_strMemo;
        info.strInsTime = newest.m_strInsTime;
    }
    return info;
}
