// Records the service answered for, but not with anything the control could
// use (ReadAgainMayHelp says no: a reply longer than the control takes, not
// of the answer's form, or refused). Asked again in the same session, the
// answer would come out the same; the service may be mended by the next
// login, so such a record is asked for again at each of the next two logins
// and then left, with a warning. A record that got no answer at all (the
// link is down) is not counted: it stays owed until it is read.
//
// The counts are kept in the settings table, one row of "number:count"
// pairs of the user in the group of what is owed, so that a restart goes on
// counting where the last run stopped.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CQDBManager;

// The logins at which a record is asked for before it is left.
inline constexpr int kUnusableAnswerLogins = 3;
// Pairs a row keeps; more are dropped, the oldest first.
inline constexpr std::size_t kMaxUnusableAnswerRecords = 1000;

enum class UnusableAnswer {
    AskedAgainNextLogin,
    Left,
};

// "number:count" pairs separated by spaces; anything else in the row is
// dropped, and a count is capped at kUnusableAnswerLogins.
std::map<int64_t, int> ParseUnusableAnswerTries(std::string_view row);
std::string FormatUnusableAnswerTries(const std::map<int64_t, int> &tries);

class CUnusableAnswerTries {
public:
    CUnusableAnswerTries(std::string group, std::string name) : m_group(std::move(group)), m_name(std::move(name)) {}

    // Whether the record is asked for now: it is not left, and no unusable
    // answer came for it in this session.
    bool MayAsk(CQDBManager &db, int64_t llNo) const;
    // This session's unusable answer for the record, counted once a login.
    UnusableAnswer Count(CQDBManager &db, int64_t llNo);
    // The record was read, or the service holds none: its count goes.
    void Settled(CQDBManager &db, int64_t llNo);
    // Drops the counts of records that are not owed any more (read some
    // other way since).
    void KeepOnly(CQDBManager &db, const std::vector<int64_t> &owed);
    // Whether some record is to be asked for at a later login.
    bool OwedLater(CQDBManager &db) const;
    // A new login: every record not left may be asked for again.
    void NewSession() { m_askedThisSession.clear(); }

private:
    std::map<int64_t, int> Load(CQDBManager &db) const;
    void Store(CQDBManager &db, const std::map<int64_t, int> &tries);

    std::string m_group;
    std::string m_name;
    std::set<int64_t> m_askedThisSession;
};
