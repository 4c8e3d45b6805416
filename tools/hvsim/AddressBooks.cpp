/*
 * Stores address books in SQLite as groups and entries under an owner and a kind, along with one
 * backup document per account. Rows are read through GroupFrom and EntryFrom, and written through
 * PutGroup and the PutEntry that takes a statement; the Add methods pick a number first and then
 * use the same path. Writing or deleting groups and entries raises m_version, while storing a
 * backup does not. Pending XML and refusal counts live in memory only, so they do not outlast the
 * object.
 */
#include "AddressBooks.h"

#include "BoundedJson.h"
#include "WireJson.h"

#include <json/json.h>

#include <optional>

namespace hvsim {

namespace {
// The lowest numbers NextNo gives out for groups and for entries.
constexpr int64_t kFirstGroupNo = 1001;
constexpr int64_t kFirstEntryNo = 100001;
// OR REPLACE works on the key (owner, kind, no). The group is not part of it, so writing an entry
// under its old number with another grp moves it instead of making a second one.
constexpr const char *kPutEntrySql =
    "INSERT OR REPLACE INTO address_entries (owner, kind, grp, no, fields, idate, udate)"
    " VALUES (?, ?, ?, ?, ?, ?, ?)";

// The entry's fields travel in one JSON text column: the simulator only
// stores and returns them.
std::string FieldsToJson(const TellaneAddressFields &f)
{
    // These names must match the ones FieldsFromJson looks up. Renaming one makes rows already
    // stored read back with that field empty.
    Json::Value v(Json::objectValue);
    v["name"] = f.szArName;
    v["mobile"] = f.szMobilePhone;
    v["office"] = f.szOfficePhone;
    v["home"] = f.szHomePhone;
    v["fax"] = f.szFaxPhone;
    v["company"] = f.szCompany;
    v["team"] = f.szTeam;
    v["title"] = f.szTitle;
    v["business"] = f.szBusiness;
    v["zipcode"] = f.szZipCode;
    v["address"] = f.szAddress;
    v["email"] = f.szEMail;
    v["memo"] = f.szMemo;
    v["birthday"] = f.szBirthday;
    v["birthType"] = f.nBirthdayType;
    v["related"] = f.szRelatedName;
    v["howKnow"] = f.szHowKnow;
    v["recommender"] = f.szRecommender;
    v["favorite"] = f.szFavority;
    return WriteJson(v);
}

// A column that is not such a text (damaged, or written by hand) reads as
// empty fields.
TellaneAddressFields FieldsFromJson(const std::string &text)
{
    JsonReadRules rules;
    rules.maxBytes = kMaxJsonBodyBytes;
    rules.dialect = JsonDialect::Lenient;
    const std::optional<Json::Value> read = ReadBoundedJson(text, rules);
    // Text that cannot be read, or whose top level is an array or a plain value, becomes an empty
    // object, since looking up a member by name in those would throw.
    const Json::Value v = read && read->isObject() ? *read : Json::Value(Json::objectValue);
    const auto textOf = [&v](const char *name) {
        // v is const, so a missing name yields a null value and is not inserted; null is no string
        // and therefore reads as "".
        const Json::Value &field = v[name];
        return field.isString() ? field.asString() : std::string();
    };
    TellaneAddressFields f;
    f.szArName = textOf("name");
    f.szMobilePhone = textOf("mobile");
    f.szOfficePhone = textOf("office");
    f.szHomePhone = textOf("home");
    f.szFaxPhone = textOf("fax");
    f.szCompany = textOf("company");
    f.szTeam = textOf("team");
    f.szTitle = textOf("title");
    f.szBusiness = textOf("business");
    f.szZipCode = textOf("zipcode");
    f.szAddress = textOf("address");
    f.szEMail = textOf("email");
    f.szMemo = textOf("memo");
    f.szBirthday = textOf("birthday");
    const Json::Value &birthType = v["birthType"];
    // A missing, non-integer or boolean value reads as 0. The cast keeps the low 16 bits, so 65537
    // would become 1.
    f.nBirthdayType = static_cast<int16_t>(birthType.isInt() && !birthType.isBool() ? birthType.asInt() : 0);
    f.szRelatedName = textOf("related");
    f.szHowKnow = textOf("howKnow");
    f.szRecommender = textOf("recommender");
    f.szFavority = textOf("favorite");
    return f;
}

SimAddressGroup GroupFrom(CppSQLite3Query &q)
{
    // Expects a query that selects no, parent, name, idate, udate in that order.
    return {q.getInt64Field(0), q.getInt64Field(1), q.getStringField(2), q.getStringField(3), q.getStringField(4)};
}

SimAddressEntry EntryFrom(CppSQLite3Query &q)
{
    // Expects grp, no, fields, idate, udate in that order. The group comes first here, unlike in
    // GroupFrom, where the row's own number does.
    return {q.getInt64Field(0), q.getInt64Field(1), FieldsFromJson(q.getStringField(2)), q.getStringField(3),
            q.getStringField(4)};
}
} // namespace

void AddressBookStore::CreateTables()
{
    // The key leaves out the parent, so a group's number is unique within the whole book and not
    // just under its parent. The same holds for entries and their grp below.
    m_db.execDML("CREATE TABLE IF NOT EXISTS address_groups (owner TEXT NOT NULL, kind INTEGER NOT NULL,"
                 " no INTEGER NOT NULL, parent INTEGER NOT NULL, name TEXT NOT NULL, idate TEXT NOT NULL,"
                 " udate TEXT NOT NULL, PRIMARY KEY (owner, kind, no))");
    m_db.execDML("CREATE TABLE IF NOT EXISTS address_entries (owner TEXT NOT NULL, kind INTEGER NOT NULL,"
                 " grp INTEGER NOT NULL, no INTEGER NOT NULL, fields TEXT NOT NULL, idate TEXT NOT NULL,"
                 " udate TEXT NOT NULL, PRIMARY KEY (owner, kind, no))");
    m_db.execDML("CREATE TABLE IF NOT EXISTS address_backups (account TEXT PRIMARY KEY, xml TEXT NOT NULL,"
                 " device TEXT NOT NULL, date TEXT NOT NULL, count INTEGER NOT NULL)");
}

void AddressBookStore::DeleteAll()
{
    m_db.execDML("DELETE FROM address_groups");
    m_db.execDML("DELETE FROM address_entries");
    m_db.execDML("DELETE FROM address_backups");
    // Raised rather than set back to zero, so the emptied store does not show a version it had
    // before.
    ++m_version;
    m_refusals.clear();
    m_pendingXml.clear();
}

// Returns the direct children of parent, lowest number first. A parent that does not exist gives
// an empty list, the same as one without children.
std::vector<SimAddressGroup> AddressBookStore::Groups(const std::string &owner, int kind, int64_t parent)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT no, parent, name, idate, udate FROM address_groups WHERE owner = ? AND kind = ? AND parent = ?"
        " ORDER BY no");
    st.bind(1, owner);
    st.bind(2, kind);
    st.bind(3, static_cast<int64_t>(parent));
    std::vector<SimAddressGroup> out;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        out.push_back(GroupFrom(q));
    return out;
}

// An unknown group and an empty one both give an empty list; use FindGroup to tell them apart.
std::vector<SimAddressEntry> AddressBookStore::Entries(const std::string &owner, int kind, int64_t group)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT grp, no, fields, idate, udate FROM address_entries WHERE owner = ? AND kind = ? AND grp = ?"
        " ORDER BY no");
    st.bind(1, owner);
    st.bind(2, kind);
    st.bind(3, static_cast<int64_t>(group));
    std::vector<SimAddressEntry> out;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        out.push_back(EntryFrom(q));
    return out;
}

std::optional<SimAddressGroup> AddressBookStore::FindGroup(const std::string &owner, int kind, int64_t no)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT no, parent, name, idate, udate FROM address_groups WHERE owner = ? AND kind = ? AND no = ?");
    st.bind(1, owner);
    st.bind(2, kind);
    st.bind(3, static_cast<int64_t>(no));
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    return GroupFrom(q);
}

// Needs no group, because the number alone identifies an entry within the owner's book of that
// kind.
std::optional<SimAddressEntry> AddressBookStore::FindEntry(const std::string &owner, int kind, int64_t no)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT grp, no, fields, idate, udate FROM address_entries WHERE owner = ? AND kind = ? AND no = ?");
    st.bind(1, owner);
    st.bind(2, kind);
    st.bind(3, static_cast<int64_t>(no));
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    return EntryFrom(q);
}

int64_t AddressBookStore::NextNo(const char *table, const std::string &owner, int kind, int64_t base)
{
    // A table name cannot be a bound value, so it is joined into the SQL; table must be one of the
    // fixed names used in this file.
    CppSQLite3Statement st =
        m_db.compileStatement(std::string("SELECT MAX(no) FROM ") + table + " WHERE owner = ? AND kind = ?");
    st.bind(1, owner);
    st.bind(2, kind);
    CppSQLite3Query q = st.execQuery();
    // MAX over no rows still returns one row, holding NULL, which counts as 0 here.
    const int64_t last = q.eof() || q.fieldIsNull(0) ? 0 : q.getInt64Field(0);
    // With base 1001, an empty book or a highest number of 7 gives 1001, and a highest of 1004
    // gives 1005. Deleting the highest row frees its number for the next one added.
    return last < base ? base : last + 1;
}

// Overwrites group.no with the number chosen, which is how the caller learns it.
void AddressBookStore::AddGroup(const std::string &owner, int kind, SimAddressGroup &group)
{
    group.no = NextNo("address_groups", owner, kind, kFirstGroupNo);
    PutGroup(owner, kind, group);
}

void AddressBookStore::AddEntry(const std::string &owner, int kind, SimAddressEntry &entry)
{
    entry.no = NextNo("address_entries", owner, kind, kFirstEntryNo);
    PutEntry(owner, kind, entry);
}

// Takes the number as given and replaces an existing row as a whole, so a caller that changes a
// group must also pass the idate it wants to keep.
void AddressBookStore::PutGroup(const std::string &owner, int kind, const SimAddressGroup &group)
{
    CppSQLite3Statement st =
        m_db.compileStatement("INSERT OR REPLACE INTO address_groups (owner, kind, no, parent, name, idate, udate)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, owner);
    st.bind(2, kind);
    st.bind(3, static_cast<int64_t>(group.no));
    st.bind(4, static_cast<int64_t>(group.parent));
    st.bind(5, group.name);
    st.bind(6, group.idate);
    st.bind(7, group.udate);
    st.execDML();
    ++m_version;
}

// Turns the fields into JSON once, ahead of storing. fields[i] belongs to entries[i], so the two
// must keep the same length and order, and editing an entry's fields later does not update its
// text. The entry's number is not in the text, so AddEntries can still assign it.
SimEntryRows::SimEntryRows(std::vector<SimAddressEntry> made) : entries(std::move(made))
{
    fields.reserve(entries.size());
    for (const SimAddressEntry &e : entries)
        fields.push_back(FieldsToJson(e.fields));
}

// Asks for the highest number once and counts on from it: if it is 100005, three rows get 100006,
// 100007 and 100008. Calling NextNo per row would return the same number each time, as nothing is
// stored until PutEntries.
void AddressBookStore::AddEntries(const std::string &owner, int kind, SimEntryRows &rows)
{
    int64_t no = NextNo("address_entries", owner, kind, kFirstEntryNo);
    for (SimAddressEntry &entry : rows.entries)
        entry.no = no++;
    PutEntries(owner, kind, rows);
}

// One compiled statement serves all the rows, which spares compiling the SQL for each. An empty
// list writes nothing and leaves m_version alone.
void AddressBookStore::PutEntries(const std::string &owner, int kind, const SimEntryRows &rows)
{
    CppSQLite3Statement st = m_db.compileStatement(kPutEntrySql);
    for (std::size_t i = 0; i < rows.entries.size(); ++i) {
        PutEntry(st, owner, kind, rows.entries[i], rows.fields[i]);
        // SQLite refuses new bindings on a statement that has run until it is reset.
        st.reset();
    }
}

void AddressBookStore::PutEntry(const std::string &owner, int kind, const SimAddressEntry &entry)
{
    CppSQLite3Statement st = m_db.compileStatement(kPutEntrySql);
    // The temporary JSON text lives until the end of this full expression, so it outlasts the
    // execDML inside the call, as bindNoCopy requires.
    PutEntry(st, owner, kind, entry, FieldsToJson(entry.fields));
}

void AddressBookStore::PutEntry(CppSQLite3Statement &st, const std::string &owner, int kind,
                                const SimAddressEntry &entry, const std::string &fields)
{
    st.bind(1, owner);
    st.bind(2, kind);
    st.bind(3, static_cast<int64_t>(entry.group));
    st.bind(4, static_cast<int64_t>(entry.no));
    // SQLite gets a pointer to the text and not a copy, so fields must stay alive and unchanged
    // until execDML has finished.
    st.bindNoCopy(5, fields);
    st.bind(6, entry.idate);
    st.bind(7, entry.udate);
    st.execDML();
    ++m_version;
}

// Removes just the group's own row: subgroups and entries keep their parent and grp numbers, and
// deleting them takes calls of their own. Returns false when there was no such group.
bool AddressBookStore::DeleteGroup(const std::string &owner, int kind, int64_t no)
{
    CppSQLite3Statement st =
        m_db.compileStatement("DELETE FROM address_groups WHERE owner = ? AND kind = ? AND no = ?");
    st.bind(1, owner);
    st.bind(2, kind);
    st.bind(3, static_cast<int64_t>(no));
    ++m_version;
    return st.execDML() > 0;
}

bool AddressBookStore::DeleteEntry(const std::string &owner, int kind, int64_t no)
{
    CppSQLite3Statement st =
        m_db.compileStatement("DELETE FROM address_entries WHERE owner = ? AND kind = ? AND no = ?");
    st.bind(1, owner);
    st.bind(2, kind);
    st.bind(3, static_cast<int64_t>(no));
    // Raised before the result is known, so m_version also moves when no entry matches.
    ++m_version;
    return st.execDML() > 0;
}

// Groups and entries keep the numbers the caller gave them; NextNo is not used. No transaction is
// opened here, so a caller that needs the deletes and inserts to succeed or fail together has to
// open one around the call.
void AddressBookStore::ReplaceBook(const std::string &owner, int kind, const std::vector<SimAddressGroup> &groups,
                                   const SimEntryRows &rows)
{
    // The old rows go first, because the inserts replace only rows with the same number and would
    // leave the others behind. Both tables have owner and kind, so the same two binds fit.
    for (const char *sql : {"DELETE FROM address_groups WHERE owner = ? AND kind = ?",
                            "DELETE FROM address_entries WHERE owner = ? AND kind = ?"}) {
        CppSQLite3Statement st = m_db.compileStatement(sql);
        st.bind(1, owner);
        st.bind(2, kind);
        st.execDML();
    }
    ++m_version;
    for (const SimAddressGroup &g : groups)
        PutGroup(owner, kind, g);
    PutEntries(owner, kind, rows);
}

int AddressBookStore::EntryCount(const std::string &owner, int kind)
{
    CppSQLite3Statement st = m_db.compileStatement("SELECT COUNT(*) FROM address_entries WHERE owner = ? AND kind = ?");
    st.bind(1, owner);
    st.bind(2, kind);
    // COUNT returns one row even for an empty book, so there is no eof() check.
    return static_cast<int>(st.execQuery().getInt64Field(0));
}

std::optional<SimBackupInfo> AddressBookStore::Backup(const std::string &account)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT xml, device, date, count FROM address_backups WHERE account = ?");
    st.bind(1, account);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    return SimBackupInfo{q.getStringField(0), q.getStringField(1), q.getStringField(2), q.getIntField(3)};
}

// Leaves xml empty and does not select it, which spares loading a large document when just the
// device, date and count are wanted.
std::optional<SimBackupInfo> AddressBookStore::BackupDescription(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement("SELECT device, date, count FROM address_backups WHERE account = ?");
    st.bind(1, account);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    return SimBackupInfo{"", q.getStringField(0), q.getStringField(1), q.getIntField(2)};
}

// Replaces the account's earlier backup as a whole, including its device, date and count.
void AddressBookStore::SetBackup(const std::string &account, const SimBackupInfo &info)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT OR REPLACE INTO address_backups (account, xml, device, date, count) VALUES (?, ?, ?, ?, ?)");
    st.bind(1, account);
    // A backup document of tens of megabytes, alive until the statement has run.
    st.bindNoCopy(2, info.xml);
    st.bind(3, info.device);
    st.bind(4, info.date);
    st.bind(5, info.count);
    st.execDML();
}

// The caller shares ownership, so the text it holds stays valid after the account's entry is
// replaced or dropped. Gives null when nothing is pending.
std::shared_ptr<const std::string> AddressBookStore::PendingXml(const std::string &account) const
{
    const auto it = m_pendingXml.find(account);
    return it == m_pendingXml.end() ? nullptr : it->second;
}

void AddressBookStore::SetPendingXml(const std::string &account, std::shared_ptr<const std::string> xml)
{
    m_pendingXml[account] = std::move(xml);
}

void AddressBookStore::DropPendingXml(const std::string &account, const std::shared_ptr<const std::string> &xml)
{
    const auto it = m_pendingXml.find(account);
    // Compares pointers, not text: if a newer document was set after the caller took its own, the
    // newer one stays pending.
    if (it != m_pendingXml.end() && it->second == xml)
        m_pendingXml.erase(it);
}

// Uses up one refusal per call: a count of 2 gives true, true and then false. An owner without a
// count gets false.
bool AddressBookStore::TakeRefusal(const std::string &owner)
{
    const auto it = m_refusals.find(owner);
    if (it == m_refusals.end() || it->second <= 0)
        return false;
    --it->second;
    return true;
}

} // namespace hvsim
