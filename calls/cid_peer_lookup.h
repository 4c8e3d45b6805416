// What the local database knows of the other party of a popup: the name
// from the address book, the caller-information service or the last call,
// and the call memos written before the call. Typed operations only.
#pragma once

#include <cstdint>
#include <string>

class CQDBManager;

struct CidPeerName {
    std::string strDisplay; // "name (number)" with the name isolated, or the formatted number
    std::string strCompany; // company / team / title, or the spam description, each isolated
    int nAgType = 0;
    int64_t llArNo = 0;
    int bFromCallerInfo = 0;
};

// The same sources with the name and the three details kept apart (the
// HTML popup shows them in fields of their own). For the caller-information
// service the company name is the name, the spam description the second
// field and "스팸신고 %d건" the third.
struct CidPeerParts {
    std::string strName;
    std::string strCompany;
    std::string strTeam;
    std::string strTitle;
    int nAgType = 0;
    int64_t llArNo = 0;
    int bFromCallerInfo = 0;
};

struct CidMemoInfo {
    int nCount = 0;                 // memos of the peer before the time
    std::string strModTime;         // newest of them
    std::string strMemo;
    std::string strInsTime;
};

class CidPeerLookup {
public:
    explicit CidPeerLookup(CQDBManager &db) : m_db(db) {}

    // spamDesc, companyName and spamCount are the caller-information
    // service's values; withCallerInfo false skips that source (messages).
    CidPeerName FindName(const std::string &peer, bool withCallerInfo, const std::string &spamDesc,
                         const std::string &companyName, int spamCount) const;
    CidPeerParts FindNameParts(const std::string &peer, bool withCallerInfo, const std::string &spamDesc,
                               const std::string &companyName, int spamCount) const;
    // The peer's memos inserted before the time, newest first.
    CidMemoInfo FindMemoBefore(const std::string &peer, const std::string &time) const;

private:
    CQDBManager &m_db;
};
