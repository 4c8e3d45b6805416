// The service's member accounts and the rules for their passwords.
#pragma once

#include "CppSQLite3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hvsim {

struct Account {
    std::string identifier;
    std::string password;
    std::string serviceKey; // the key this account's program logs in with
    int64_t memberNo = 0;   // AUTH/SEQNO; may exceed 32 bits
    std::string userName;   // AUTH/NAME
    bool passwordChangeDemanded = false;
    bool keyBlocked = false;
    int addressbookAuth = 0; // 1 shared book, 2 company book, 4 personal backup
    int loginRefusal = 0;    // 0, or the login result of an AccountStates state
    int failedLogins = 0;    // wrong passwords in a row
    // Accepted logins go unconfirmed: no Login event, nor the Connect after
    // it (a service that hangs after the request). Read by Find, set only by
    // SetLoginEventWithheld.
    bool loginEventWithheld = false;
};

class AccountStore {
public:
    explicit AccountStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    void DeleteAll();

    std::optional<Account> Find(const std::string &identifier);
    // Throws CppSQLite3Exception when the identifier exists.
    void Insert(const Account &account);
    int64_t NextMemberNo();

    void SetPassword(const std::string &identifier, const std::string &password);
    void SetPasswordChangeDemanded(const std::string &identifier, bool demanded);
    void SetKeyBlocked(const std::string &identifier, bool blocked);
    void SetLoginRefusal(const std::string &identifier, int loginResult);
    void SetFailedLogins(const std::string &identifier, int count);
    void SetLoginEventWithheld(const std::string &identifier, bool withheld);
    void SetAddressbookAuth(const std::string &identifier, int bits);

private:
    void UpdateInt(const char *sql, const std::string &identifier, int value);

    CppSQLite3DB &m_db;
};

// True when a new password may replace the old one: 8 to 50 printable ASCII
// characters mixing letters, digits and specials, no three sequential or equal
// characters in a row ("abc", "321", "aaa"), not containing the identifier
// (the part before "@") nor any of the user's line numbers.
bool PasswordMeetsRules(std::string_view password, std::string_view identifier,
                        const std::vector<std::string> &lineNumbers);

// The 40 hexadecimal digits of a service key.
bool IsWellFormedServiceKey(std::string_view key);

} // namespace hvsim
