/*
 * Asks the sources for the other party in a fixed order and stops at the first that answers:
 * address book, caller-information service, last call. FindNameParts does the search, and FindName
 * only turns its parts into display text, so both popups name a party alike. Nothing is cached;
 * each call queries the database again.
 */
#include "cid_peer_lookup.h"

#include "CQDBManager.h"
#include "bidi_isolate.h"
#include "daily_log.h"
#include "text_util.h"

CidPeerParts CidPeerLookup::FindNameParts(const std::string &peer, bool withCallerInfo, const std::string &spamDesc,
                                          const std::string &companyName, int spamCount) const
{
    CidPeerParts parts;
    CAddressTbDataList entries;
    m_db.Address_Search_ByQuery(CQDBManager::AddressFilter::Phone, peer,
                                CQDBManager::AddressOrder::BookAsc_NumberDesc, entries);
    if (!entries.IsEmpty()) {
        // Several entries can share the number; the first in the query's order wins, and its
        // details are taken whole, never mixed with another source.
        const CAddressTbData &entry = *entries.m_listData.front();
        parts.strName = entry.m_strArName;
        parts.strCompany = entry.m_strCompany;
        parts.strTeam = entry.m_strTeam;
        parts.strTitle = entry.m_strTitle;
        parts.nAgType = entry.m_nAgType;
        parts.llArNo = entry.m_llArNo;
        return parts;
    }
    // The service counts only with a company name: a spam description or count alone falls through
    // to the last call. A count of 0 leaves the third field empty.
    if (withCallerInfo && !companyName.empty()) {
        parts.strName = companyName;
        parts.strCompany = spamDesc;
        parts.strTeam = spamCount > 0 ? StringFormat("스팸신고 %d건", spamCount) : std::string();
        parts.bFromCallerInfo = 1;
        return parts;
    }
    CQDBManager::CallLogSearch criteria;
    criteria.strPeerPhoneEndsWith = peer;
    criteria.nLimit = 1;
    CCallLogTbDataList calls;
    // An empty number names nobody, so the search is skipped and the name stays empty.
    if (!peer.empty())
        m_db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeDesc, calls);
    if (!calls.IsEmpty())
        parts.strName = calls.m_listData.front()->m_strPeerName;
    return parts;
}

CidPeerName CidPeerLookup::FindName(const std::string &peer, bool withCallerInfo, const std::string &spamDesc,
                                    const std::string &companyName, int spamCount) const
{
    const CidPeerParts parts = FindNameParts(peer, withCallerInfo, spamDesc, companyName, spamCount);
    const std::string formatted = FormatPhoneNumber(peer);
    CidPeerName name;
    // An address book entry or a service answer counts as named by itself; a name from the last
    // call counts only when it is not empty. Otherwise the formatted number stands alone.
    const bool named = parts.llArNo != 0 || parts.bFromCallerInfo || !parts.strName.empty();
    // The name is the address book's or the service's text: isolated, an
    // override left open in it cannot turn the number shown after it.
    name.strDisplay =
        named ? StringFormat("%s (%s)", IsolateDirection(parts.strName).c_str(), formatted.c_str()) : formatted;
    name.strCompany = JoinIsolated({parts.strCompany, parts.strTeam, parts.strTitle}, " / ");
    name.nAgType = parts.nAgType;
    name.llArNo = parts.llArNo;
    name.bFromCallerInfo = parts.bFromCallerInfo;
    return name;
}

CidMemoInfo CidPeerLookup::FindMemoBefore(const std::string &peer, const std::string &time) const
{
    CidMemoInfo info;
    CCallMemoTbDataList memos;
    m_db.CallMemo_GetList_ByOrderRule(peer, time, CallMemoPeerPage::Before, memos);
    info.nCount = memos.GetCount();
    if (!memos.IsEmpty()) {
        // The list comes newest first, so the front memo is the one shown; with no memos the texts
        // stay empty and the count is 0.
        const CCallMemoTbData &newest = *memos.m_listData.front();
        info.strModTime = newest.m_strModTime;
        info.strMemo = newest.m_strMemo;
        info.strInsTime = newest.m_strInsTime;
    }
    return info;
}
