// The five numbers a user sent to most recently, kept in the settings table
// as "digits;" entries, oldest first. No wx here.
#pragma once

#include <string>
#include <vector>

class CQDBManager;

inline constexpr const char *kSmsReuseGroup = "SMSREUSE_CALLEEPHONELIST";
inline constexpr const char *kSmsReuseName = "List";
inline constexpr int kSmsReuseMax = 5;

// The stored text split at ";", parts trimmed, empty parts dropped.
std::vector<std::string> ParseRecentRecipients(const std::string &stored);
// The stored list followed by the numbers of a send, the newest five
// distinct ones, oldest first.
std::vector<std::string> MergeRecentRecipients(const std::vector<std::string> &stored,
                                               const std::vector<std::string> &sent);
std::string FormatRecentRecipients(const std::vector<std::string> &numbers);

class CRecentRecipients {
public:
    explicit CRecentRecipients(CQDBManager &db) : m_db(db) {}
    // Oldest first, as stored.
    std::vector<std::string> Load() const;
    void Add(const std::vector<std::string> &sent);
    void Remove(const std::string &strNumber);

private:
    void Store(const std::vector<std::string> &numbers);
    CQDBManager &m_db;
};
