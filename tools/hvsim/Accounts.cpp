/*
 * Keeps member accounts in a SQLite table and decides whether a new password or a service key has
 * an acceptable form. The store holds no copy of an account: Find reads a fresh one, and the
 * setters write straight to the row with that identifier, so an Account already handed out does
 * not change. CreateTables has to run before the other methods. The password and key checks are
 * free functions that touch no database, so a caller applies them before it stores anything.
 */
#include "Accounts.h"

#include <algorithm>
#include <cctype>

namespace hvsim {

void AccountStore::CreateTables()
{
    // IF NOT EXISTS leaves a table that is already there untouched, so a column added to this text
    // would not appear in existing files.
    m_db.execDML("CREATE TABLE IF NOT EXISTS accounts ("
                 " identifier TEXT PRIMARY KEY NOT NULL,"
                 " password TEXT NOT NULL,"
                 " service_key TEXT NOT NULL,"
                 " member_no INTEGER NOT NULL,"
                 " user_name TEXT NOT NULL,"
                 " password_change_demanded INTEGER NOT NULL DEFAULT 0,"
                 " key_blocked INTEGER NOT NULL DEFAULT 0,"
                 " addressbook_auth INTEGER NOT NULL DEFAULT 0,"
                 " login_refusal INTEGER NOT NULL DEFAULT 0,"
                 " failed_logins INTEGER NOT NULL DEFAULT 0)");
    // A table of its own rather than a column: the files of earlier runs take
    // it as they are. Goes with its account (reset, re-seeding).
    m_db.execDML("CREATE TABLE IF NOT EXISTS login_events_withheld ("
                 " account TEXT PRIMARY KEY NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE)");
}

void AccountStore::DeleteAll()
{
    // The rows of login_events_withheld go through ON DELETE CASCADE, which SQLite carries out
    // only while foreign key enforcement is on for the connection.
    m_db.execDML("DELETE FROM accounts");
}

std::optional<Account> AccountStore::Find(const std::string &identifier)
{
    // The field numbers read below follow this column order, so a new column belongs at the end or
    // shifts them. Inside EXISTS, identifier means the outer accounts row, because
    // login_events_withheld has no such column.
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT identifier, password, service_key, member_no, user_name, password_change_demanded,"
        " key_blocked, addressbook_auth, login_refusal, failed_logins,"
        " EXISTS (SELECT 1 FROM login_events_withheld WHERE account = identifier)"
        " FROM accounts WHERE identifier = ?");
    st.bind(1, identifier);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    Account a;
    a.identifier = q.getStringField(0);
    a.password = q.getStringField(1);
    a.serviceKey = q.getStringField(2);
    a.memberNo = q.getInt64Field(3);
    a.userName = q.getStringField(4);
    a.passwordChangeDemanded = q.getIntField(5) != 0;
    a.keyBlocked = q.getIntField(6) != 0;
    a.addressbookAuth = q.getIntField(7);
    a.loginRefusal = q.getIntField(8);
    a.failedLogins = q.getIntField(9);
    a.loginEventWithheld = q.getIntField(10) != 0;
    return a;
}

void AccountStore::Insert(const Account &a)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT INTO accounts (identifier, password, service_key, member_no, user_name, password_change_demanded,"
        " key_blocked, addressbook_auth, login_refusal, failed_logins) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, a.identifier);
    st.bind(2, a.password);
    st.bind(3, a.serviceKey);
    st.bind(4, a.memberNo);
    st.bind(5, a.userName);
    st.bind(6, a.passwordChangeDemanded ? 1 : 0);
    st.bind(7, a.keyBlocked ? 1 : 0);
    st.bind(8, a.addressbookAuth);
    st.bind(9, a.loginRefusal);
    st.bind(10, a.failedLogins);
    st.execDML();
}

// An empty table has a NULL maximum, so the first number is 4294967296 + 1 = 4294967297. Nothing
// is reserved: asking twice without an Insert in between gives the same number.
int64_t AccountStore::NextMemberNo()
{
    // New members get numbers above 2^32 so 64-bit handling is exercised.
    CppSQLite3Query q = m_db.execQuery("SELECT COALESCE(MAX(member_no), 4294967296) + 1 FROM accounts");
    return q.getInt64Field(0);
}

// The same UPDATE clears the count of wrong passwords, so the new password starts from zero. An
// unknown identifier changes no row and raises no error here.
void AccountStore::SetPassword(const std::string &identifier, const std::string &password)
{
    CppSQLite3Statement st =
        m_db.compileStatement("UPDATE accounts SET password = ?, failed_logins = 0 WHERE identifier = ?");
    st.bind(1, password);
    st.bind(2, identifier);
    st.execDML();
}

// The SQL must have the value as its first placeholder and the identifier as its second, which is
// the reverse of the parameter order here.
void AccountStore::UpdateInt(const char *sql, const std::string &identifier, int value)
{
    CppSQLite3Statement st = m_db.compileStatement(sql);
    st.bind(1, value);
    st.bind(2, identifier);
    st.execDML();
}

void AccountStore::SetPasswordChangeDemanded(const std::string &identifier, bool demanded)
{
    UpdateInt("UPDATE accounts SET password_change_demanded = ? WHERE identifier = ?", identifier, demanded ? 1 : 0);
}

void AccountStore::SetKeyBlocked(const std::string &identifier, bool blocked)
{
    UpdateInt("UPDATE accounts SET key_blocked = ? WHERE identifier = ?", identifier, blocked ? 1 : 0);
}

void AccountStore::SetLoginRefusal(const std::string &identifier, int loginResult)
{
    UpdateInt("UPDATE accounts SET login_refusal = ? WHERE identifier = ?", identifier, loginResult);
}

void AccountStore::SetFailedLogins(const std::string &identifier, int count)
{
    UpdateInt("UPDATE accounts SET failed_logins = ? WHERE identifier = ?", identifier, count);
}

void AccountStore::SetLoginEventWithheld(const std::string &identifier, bool withheld)
{
    // Both statements have one placeholder, so a single bind serves either. OR IGNORE makes
    // setting the mark twice harmless, but it does not cover a foreign key failure for an unknown
    // account.
    CppSQLite3Statement st =
        m_db.compileStatement(withheld ? "INSERT OR IGNORE INTO login_events_withheld (account) VALUES (?)"
                                       : "DELETE FROM login_events_withheld WHERE account = ?");
    st.bind(1, identifier);
    st.execDML();
}

namespace {
std::string Lower(std::string_view text)
{
    std::string out(text);
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Looks at three neighbours at a time and wants the same step twice: "abc" is +1 +1, "321" is -1
// -1, "aaa" is 0 0, while "aba" is +1 -1 and passes. The caller lowers the text first so that
// "aBc" counts too.
bool HasSequentialRun(std::string_view lower)
{
    // Written as i + 2 < size() because size() - 2 would wrap around for texts shorter than two
    // characters.
    for (std::size_t i = 0; i + 2 < lower.size(); ++i) {
        const int a = static_cast<unsigned char>(lower[i]);
        const int b = static_cast<unsigned char>(lower[i + 1]);
        const int c = static_cast<unsigned char>(lower[i + 2]);
        // Punctuation breaks a run: "89:" has consecutive codes but does not count, and neither
        // does "!!!".
        if (!std::isalnum(a) || !std::isalnum(b) || !std::isalnum(c))
            continue;
        const int step = b - a;
        if ((step == 0 || step == 1 || step == -1) && c - b == step)
            return true;
    }
    return false;
}
} // namespace

bool PasswordMeetsRules(std::string_view password, std::string_view identifier,
                        const std::vector<std::string> &lineNumbers)
{
    if (password.size() < 8 || password.size() > 50)
        return false;
    bool letter = false, digit = false, special = false;
    for (const char ch : password) {
        const auto c = static_cast<unsigned char>(ch);
        // Refuses spaces, control characters and the bytes of non-ASCII text, so size() above
        // equals the number of characters in a password that passes.
        if (c < 0x21 || c > 0x7e)
            return false;
        letter |= std::isalpha(c) != 0;
        digit |= std::isdigit(c) != 0;
        special |= !std::isalnum(c);
    }
    if (!letter || !digit || !special)
        return false;
    const std::string lower = Lower(password);
    if (HasSequentialRun(lower))
        return false;
    // Without an "@", find gives npos and substr keeps the whole identifier. One that starts with
    // "@" leaves an empty name, which is skipped below because an empty string is found in any
    // text.
    const std::string user = Lower(identifier.substr(0, identifier.find('@')));
    if (!user.empty() && lower.find(user) != std::string::npos)
        return false;
    for (const std::string &number : lineNumbers)
        if (!number.empty() && password.find(number) != std::string_view::npos)
            return false;
    return true;
}

bool IsWellFormedServiceKey(std::string_view key)
{
    // Upper and lower case digits both pass; 39 or 41 digits do not.
    return key.size() == 40 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c); });
}

void AccountStore::SetAddressbookAuth(const std::string &identifier, int bits)
{
    // Replaces the whole set of bits: writing 4 over 3 leaves 4, not 7.
    UpdateInt("UPDATE accounts SET addressbook_auth = ? WHERE identifier = ?", identifier, bits);
}

} // namespace hvsim
