/*
 * Stores text values per account, section and key, and answers the client's questions about its
 * account from them. The request handlers first turn the client id into the logged-in account
 * through SessionAccount, then read either the account record or EnvStore. A missing session is
 * reported through the result code, while a missing value is still a successful call that carries
 * kEnvNoValue.
 */
#include "Environment.h"

#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"

namespace hvsim {

void EnvStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS env_values ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " section TEXT NOT NULL,"
                 " key TEXT NOT NULL,"
                 " value TEXT NOT NULL,"
                 " PRIMARY KEY (account, section, key))");
}

void EnvStore::DeleteAll()
{
    m_db.execDML("DELETE FROM env_values");
}

// An empty stored value comes back as an empty string; only a missing row gives nullopt, which
// lets GetEnv tell the two apart.
std::optional<std::string> EnvStore::Get(const std::string &account, const std::string &section, const std::string &key)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT value FROM env_values WHERE account = ? AND section = ? AND key = ?");
    st.bind(1, account);
    st.bind(2, section);
    st.bind(3, key);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    return q.getStringField(0);
}

void EnvStore::Set(const std::string &account, const std::string &section, const std::string &key,
                   const std::string &value)
{
    // The conflict target has to match the table's primary key; a second Set of the same three
    // names then replaces the value instead of failing.
    CppSQLite3Statement st =
        m_db.compileStatement("INSERT INTO env_values (account, section, key, value) VALUES (?, ?, ?, ?)"
                              " ON CONFLICT (account, section, key) DO UPDATE SET value = excluded.value");
    st.bind(1, account);
    st.bind(2, section);
    st.bind(3, key);
    st.bind(4, value);
    st.execDML();
}

namespace {
CallResult GetEnv(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(""), kNotLoggedIn};
    const std::string section = req.Text(0);
    const std::string key = req.Text(1);
    // These two pairs are answered before the store is asked, so a value stored under AUTH/SEQNO
    // or AUTH/NAME is never returned here.
    if (section == "AUTH" && (key == "SEQNO" || key == "NAME")) {
        const auto a = ctx.accounts.Find(*account);
        if (!a)
            return {Json::Value(kEnvNoValue), kResultOk};
        // The member number is 64-bit; it travels as decimal text.
        return {Json::Value(key == "SEQNO" ? std::to_string(a->memberNo) : a->userName), kResultOk};
    }
    return {Json::Value(ctx.env.Get(*account, section, key).value_or(kEnvNoValue)), kResultOk};
}

CallResult GetAddressbookAuth(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    // No session and a session whose account is gone both end as an empty optional, and so get the
    // same answer.
    const auto a = account ? ctx.accounts.Find(*account) : std::nullopt;
    if (!a)
        return {Json::Value(0), kNotLoggedIn};
    return {Json::Value(a->addressbookAuth), kResultOk};
}

CallResult GetModulePath(SimContext &ctx, const CallRequest &)
{
    return {Json::Value(ctx.modulePath), kResultOk};
}
} // namespace

void RegisterEnvironmentMethods(MethodTable &table)
{
    table.Add({"GetModulePath", 17, {}, GetModulePath});
    // The two Text kinds are the section and the key that GetEnv reads as Text(0) and Text(1).
    table.Add({"GetEnv", 83, {ArgKind::Text, ArgKind::Text}, GetEnv});
    table.Add({"GetAddressbookAuth", 87, {}, GetAddressbookAuth});
}

} // namespace hvsim
