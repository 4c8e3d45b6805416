/*
 * Keeps each account's message templates as rows ordered by a position number, and answers
 * GetSmsThankList from them. The handler finds the account of the calling client's session, reads
 * its rows in position order and wraps each one as an HVDValueData object. Positions are handed
 * out only by Add, so the order of the Add calls is the order a client sees.
 */
#include "Templates.h"

#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "WireJson.h"

namespace hvsim {

void TemplateStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS thank_templates ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " position INTEGER NOT NULL,"
                 " subject TEXT NOT NULL,"
                 " body TEXT NOT NULL,"
                 " PRIMARY KEY (account, position))");
}

void TemplateStore::DeleteAll()
{
    m_db.execDML("DELETE FROM thank_templates");
}

void TemplateStore::DeleteAccount(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement("DELETE FROM thank_templates WHERE account = ?");
    st.bind(1, account);
    st.execDML();
}

// An account without templates gives an empty list, which the handler answers as a success with an
// empty array.
std::vector<ThankTemplate> TemplateStore::ForAccount(const std::string &account)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT subject, body FROM thank_templates WHERE account = ? ORDER BY position");
    st.bind(1, account);
    std::vector<ThankTemplate> out;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        out.push_back({q.getStringField(0), q.getStringField(1)});
    return out;
}

void TemplateStore::Add(const std::string &account, const ThankTemplate &t)
{
    // The new row goes after the account's highest position: 1 when it has none (COALESCE turns
    // the NULL of MAX into 0), 4 after 1, 2 and 3. The account is bound twice, for the row and for
    // the subquery.
    CppSQLite3Statement st =
        m_db.compileStatement("INSERT INTO thank_templates (account, position, subject, body) VALUES (?,"
                              " (SELECT COALESCE(MAX(position), 0) + 1 FROM thank_templates WHERE account = ?), ?, ?)");
    st.bind(1, account);
    st.bind(2, account);
    st.bind(3, t.subject);
    st.bind(4, t.body);
    st.execDML();
}

void TemplateStore::Replace(const std::string &account, const std::vector<ThankTemplate> &templates)
{
    // The old rows must go first: Add numbers from what is there, so the new ones start again at
    // 1.
    DeleteAccount(account);
    for (const ThankTemplate &t : templates)
        Add(account, t);
}

namespace {
CallResult GetSmsThankList(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(), kNotLoggedIn};
    Json::Value list(Json::arrayValue);
    for (const ThankTemplate &t : ctx.templates.ForAccount(*account)) {
        Json::Value props(Json::objectValue);
        props["subject"] = t.subject;
        props["body"] = t.body;
        list.append(ResultObject("HVDValueData", std::move(props)));
    }
    return {list, kResultOk};
}
} // namespace

void RegisterTemplateMethods(MethodTable &table)
{
    table.Add({"GetSmsThankList", 120, {}, GetSmsThankList});
}

} // namespace hvsim
