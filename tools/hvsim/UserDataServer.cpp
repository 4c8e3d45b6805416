/*
 * Answers the data server's requests: uploads of a user's files, downloads of one file, and small
 * values kept by key. Each handler first gives way to a fault set for the next request, then looks
 * up the account by identifier and member number. An upload is parsed and staged with the state
 * lock let go, the account is checked again, and PutFiles then commits the rows, gives the files
 * their final names and sweeps out the replaced ones. The rows decide which finished files stay,
 * so rows change before a sweep runs.
 */
#include "UserDataServer.h"

#include "SimContext.h"
#include "SimError.h"

#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace hvsim {

namespace {

// The Content-Type check, the part heads and the search for a file's end all use this one value,
// so a body with another boundary is refused.
constexpr const char *kBoundary = "KVS99WMOH246YJCK227QSulrsEUHS317";
constexpr const char *kTextType = "text/plain; charset=utf-8";

RawAnswer Text(std::string body, int status = 200)
{
    RawAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = kTextType;
    return answer;
}

// A refusal still goes out with HTTP status 200; the client learns of it from the RESULT and
// REASON lines.
RawAnswer Refused(const std::string &reason)
{
    return Text("RESULT=1\nREASON=" + reason + "\n");
}

// The fault set for the next request, if any, as its answer.
std::optional<RawAnswer> FaultAnswer(SimContext &ctx)
{
    // Taking the fault also clears it, so it hits one request. The handlers ask before they check
    // anything, so a request that would have been refused uses it up too.
    switch (ctx.userData.TakeFault()) {
    case UserDataFault::FailNext:
        return Text("ERROR\n", 500);
    case UserDataFault::MalformedNext:
        return Text("RESULT=01\n<html>broken");
    case UserDataFault::None:
        break;
    }
    return std::nullopt;
}

int FromHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes the URL encoding of one key or value: "%41+b" becomes "A b". A percent sign without two
// hex digits after it is kept as it stands, so "%zz" stays "%zz".
std::string Decode(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: for "%41" at 0, 0 + 2 < 3 holds; for "%4" it does
        // not, and the sign is copied.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = FromHex(text[i + 1]);
            const int lo = FromHex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

using QueryParams = std::map<std::string, std::string>;

// Splits before it decodes, so an encoded "&" or "=" inside a value separates nothing. A piece
// without "=" is dropped and a repeated key keeps its last value: "a=1&b&a=2" gives only a = "2".
QueryParams ParseQuery(const std::string &query)
{
    QueryParams out;
    size_t start = 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        // Only the first "=" separates; "k=a=b" gives k the value "a=b".
        const size_t eq = pair.find('=');
        if (eq != std::string::npos)
            out[Decode(pair.substr(0, eq))] = Decode(pair.substr(eq + 1));
        start = end + 1;
    }
    return out;
}

// A missing parameter and an empty one look the same to the caller: both are the empty string.
std::string Param(const QueryParams &params, const char *key)
{
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

// The account a request names: its identifier and member number must match.
std::optional<Account> Owner(SimContext &ctx, const std::string &user, const std::string &seq)
{
    // The number is compared as text, so for member 7 only "7" matches, not "07".
    auto account = ctx.accounts.Find(user);
    if (!account || std::to_string(account->memberNo) != seq)
        return std::nullopt;
    return account;
}

// Member 7 with the identifier "demo" gets "7_demo_CallSetting.dat". The download checks the front
// of this form and DeleteBackups its end, so the three must change together.
std::string ServerName(const Account &a, const char *kind)
{
    return std::to_string(a.memberNo) + "_" + a.identifier + "_" + kind + ".dat";
}

// Reads the body as the client must write it; every difference is a refusal.
class BodyReader {
public:
    explicit BodyReader(const std::string &body) : m_body(body) {}
    // Moves on only when the text matches, so a caller can try one part and, when it is not there,
    // try another from the same place. A body that ends too early is simply a mismatch.
    bool Take(const std::string &expected)
    {
        if (m_body.compare(m_at, expected.size(), expected) != 0)
            return false;
        m_at += expected.size();
        return true;
    }
    // The text up to CR LF, which is consumed.
    std::optional<std::string> Line()
    {
        const size_t end = m_body.find("\r\n", m_at);
        if (end == std::string::npos)
            return std::nullopt;
        std::string line = m_body.substr(m_at, end - m_at);
        m_at = end + 2;
        return line;
    }
    // The bytes up to the next "\r\n--<boundary>", which stay.
    std::optional<std::string> FileBytes()
    {
        // The marker is left in place so that the next Take can check it together with what
        // follows, which is either another part's head or the closing boundary.
        const size_t end = m_body.find(std::string("\r\n--") + kBoundary, m_at);
        if (end == std::string::npos)
            return std::nullopt;
        std::string bytes = m_body.substr(m_at, end - m_at);
        m_at = end;
        return bytes;
    }
    bool AtEnd() const { return m_at == m_body.size(); }

private:
    const std::string &m_body;
    size_t m_at = 0;
};

std::string Dash()
{
    return std::string("--") + kBoundary + "\r\n";
}

// Ends with the blank line that closes the part's headers, so FileBytes starts at the first byte
// of the file.
std::string FileHead(const std::string &field, const std::string &name)
{
    return Dash() + "Content-Disposition: form-data; name=\"" + field + "\"; filename=\"" + name +
           "\"\r\nContent-Type: audio/x-flac\r\nContent-Transfer-Encoding: binary\r\n\r\n";
}

} // namespace

void UserDataServerStore::CreateTables()
{
    // bytes: what an earlier simulator kept in the row; file and size: the
    // file of the folder that holds them now ('' in bytes).
    m_db.execDML("CREATE TABLE IF NOT EXISTS userdata_files ("
                 " user_id TEXT NOT NULL,"
                 " name TEXT NOT NULL,"
                 " bytes TEXT NOT NULL,"
                 " file TEXT,"
                 " size INTEGER,"
                 " PRIMARY KEY (user_id, name))");
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so one without the two columns
    // gets them here. Its old rows then have NULL in file, which is how OpenFile knows that their
    // bytes are still in the row.
    bool bHasFile = false;
    for (CppSQLite3Query q = m_db.execQuery("SELECT name FROM pragma_table_info('userdata_files')"); !q.eof();
         q.nextRow())
        bHasFile = bHasFile || std::string(q.getStringField(0)) == "file";
    if (!bHasFile) {
        m_db.execDML("ALTER TABLE userdata_files ADD COLUMN file TEXT");
        m_db.execDML("ALTER TABLE userdata_files ADD COLUMN size INTEGER");
    }
    m_db.execDML("CREATE TABLE IF NOT EXISTS userdata_myinfo ("
                 " user_id TEXT NOT NULL,"
                 " key TEXT NOT NULL,"
                 " value TEXT NOT NULL,"
                 " PRIMARY KEY (user_id, key))");
    // What an upload cut short or a replaced file left.
    Sweep(true);
}

// The rows go before the sweep, which would otherwise keep the files they name. Staged files are
// spared, since an upload may be writing them with the state lock let go.
void UserDataServerStore::DeleteAll()
{
    m_db.execDML("DELETE FROM userdata_files");
    m_db.execDML("DELETE FROM userdata_myinfo");
    m_fault = UserDataFault::None;
    Sweep(false);
}

void UserDataServerStore::Sweep(bool bStaged)
{
    // Rows that still hold their own bytes name no file and are left out.
    std::set<std::string> named;
    for (CppSQLite3Query q = m_db.execQuery("SELECT file FROM userdata_files WHERE file IS NOT NULL"); !q.eof();
         q.nextRow())
        named.insert(q.getStringField(0));
    m_folder.Sweep(named, bStaged);
}

UserDataFault UserDataServerStore::TakeFault()
{
    const UserDataFault fault = m_fault;
    m_fault = UserDataFault::None;
    return fault;
}

// The statement must have three placeholders, in the order user, key, value.
void UserDataServerStore::Put(const char *sql, const std::string &user, const std::string &key,
                              const std::string &value)
{
    CppSQLite3Statement st = m_db.compileStatement(sql);
    st.bind(1, user);
    st.bind(2, key);
    st.bind(3, value);
    st.execDML();
}

// The rows are committed while the new files still carry their staged names. If storing the rows
// throws, none of these files has been kept, and each is removed when its staged object goes.
void UserDataServerStore::PutFiles(const std::string &user, StagedUpload &files)
{
    {
        // One upload's files are kept together or not at all.
        SimTransaction tx(m_db);
        for (const auto &[name, staged] : files) {
            // The key is user and name, so a second upload of the same file replaces the row, and
            // the file it named before is then named by none.
            CppSQLite3Statement st = m_db.compileStatement(
                "INSERT OR REPLACE INTO userdata_files (user_id, name, bytes, file, size) VALUES (?, ?, '', ?, ?)");
            st.bind(1, user);
            st.bind(2, name);
            st.bind(3, staged->Name());
            st.bind(4, static_cast<int64_t>(staged->Size()));
            st.execDML();
        }
        tx.Commit();
    }
    for (const auto &[name, staged] : files)
        staged->Keep();
    // Removes the files whose rows were just replaced. It must come after the commit, so that the
    // new names are among those kept; staged files of other uploads are left alone.
    Sweep(false);
}

// False when there is no such row or its file cannot be opened. True has two forms: file is set,
// or file stays null and rowBytes holds the contents of an old row, so the caller looks at both.
bool UserDataServerStore::OpenFile(const std::string &user, const std::string &name,
                                   std::unique_ptr<std::ifstream> &file, std::string &rowBytes)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT file, bytes FROM userdata_files WHERE user_id = ? AND name = ?");
    st.bind(1, user);
    st.bind(2, name);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return false;
    if (q.fieldIsNull(0)) {
        rowBytes = q.getStringField(1);
        return true;
    }
    file = m_folder.Open(q.getStringField(0));
    return file != nullptr;
}

// Deletes the user's files except the call settings: "7_demo_TodoMemo.dat" goes,
// "7_demo_CallSetting.dat" stays. An underscore in LIKE matches any one character, so it is
// escaped to stand for itself.
void UserDataServerStore::DeleteBackups(const std::string &user)
{
    CppSQLite3Statement st =
        m_db.compileStatement("DELETE FROM userdata_files WHERE user_id = ? AND name NOT LIKE '%\\_CallSetting.dat' "
                              "ESCAPE '\\'");
    st.bind(1, user);
    st.execDML();
    Sweep(false);
}

Json::Value UserDataServerStore::Files()
{
    Json::Value out(Json::arrayValue);
    // Old rows have no size, so their bytes are counted instead. The cast matters: LENGTH of a
    // text counts characters, and only up to the first NUL, while LENGTH of a blob counts bytes.
    CppSQLite3Query q = m_db.execQuery("SELECT user_id, name, COALESCE(size, LENGTH(CAST(bytes AS BLOB))) "
                                       "FROM userdata_files ORDER BY user_id, name");
    for (; !q.eof(); q.nextRow()) {
        Json::Value file(Json::objectValue);
        file["user"] = q.getStringField(0);
        file["name"] = q.getStringField(1);
        file["size"] = static_cast<Json::Int64>(q.getInt64Field(2));
        out.append(file);
    }
    return out;
}

void UserDataServerStore::SetMyInfo(const std::string &user, const std::string &key, const std::string &value)
{
    Put("INSERT OR REPLACE INTO userdata_myinfo (user_id, key, value) VALUES (?, ?, ?)", user, key, value);
}

// One "key=value" line for each stored value, in key order; a user without values gets an empty
// string, and the answer is then the RESULT line alone.
std::string UserDataServerStore::MyInfoLines(const std::string &user)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT key, value FROM userdata_myinfo WHERE user_id = ? ORDER BY key");
    st.bind(1, user);
    std::string out;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        out += q.getStringField(0) + "=" + q.getStringField(1) + "\n";
    return out;
}

namespace {
// The files of an upload after its account's parts, read as the client must
// write them: either one "filename" part with a "submitted" part after it, or
// the backup's "filename1".."filename3" in order and the closing boundary.
// Empty, with the reason, when the layout is refused.
std::vector<std::pair<std::string, std::string>> ReadFileParts(BodyReader &in, const Account &account,
                                                               std::string &refusal)
{
    // Tried first; when this head does not match, nothing is consumed and the backup layout is
    // read from the same place.
    const std::string single = FileHead("filename", ServerName(account, "CallSetting"));
    if (in.Take(single)) {
        auto bytes = in.FileBytes();
        // After the file come the "submitted" part with an empty value and the closing boundary,
        // and then the body must end; bytes after it refuse the upload.
        if (!bytes ||
            !in.Take("\r\n" + Dash() + "Content-Disposition: form-data; name=\"submitted\"\r\n\r\n\r\n--" + kBoundary +
                     "--\r\n") ||
            !in.AtEnd()) {
            refusal = "single upload layout";
            return {};
        }
        std::vector<std::pair<std::string, std::string>> one;
        one.emplace_back(ServerName(account, "CallSetting"), std::move(*bytes));
        return one;
    }
    // The two arrays are read with the same index: "filename1" goes with "PriAddress", and so on.
    static const char *const kFields[] = {"filename1", "filename2", "filename3"};
    static const char *const kKinds[] = {"PriAddress", "PriCallMemo", "TodoMemo"};
    std::vector<std::pair<std::string, std::string>> files;
    bool first = true;
    for (int i = 0; i < 3; ++i) {
        // FileBytes leaves the CR LF before the boundary, so each head after a file begins with
        // it. The first head does not, because Line has already taken the one after the member
        // number.
        const std::string head = (first ? "" : "\r\n") + FileHead(kFields[i], ServerName(account, kKinds[i]));
        // A part may be absent, but the order holds: "filename1" then "filename3" is read, while
        // "filename3" then "filename1" fails at the closing boundary because the loop has passed
        // the first field.
        if (!in.Take(head))
            continue;
        auto bytes = in.FileBytes();
        if (!bytes) {
            refusal = "file part without its end";
            return {};
        }
        files.emplace_back(ServerName(account, kKinds[i]), std::move(*bytes));
        first = false;
    }
    // With no file part at all, the closing boundary alone is accepted, and the list is then empty
    // without a refusal.
    if (!in.Take(std::string(first ? "" : "\r\n") + "--" + kBoundary + "--\r\n") || !in.AtEnd()) {
        refusal = "backup upload layout";
        return {};
    }
    return files;
}
} // namespace

// The parts must come in a fixed order: user, member number, then files. The account is checked
// before the large part of the body is read, so an unknown one costs little.
RawAnswer AnswerUserDataUpload(SimContext &ctx, const std::string &contentType, const std::string &body)
{
    if (auto fault = FaultAnswer(ctx))
        return *fault;
    if (contentType != std::string("multipart/form-data; boundary=") + kBoundary)
        return Refused("Content-Type");
    BodyReader in(body);
    if (!in.Take(Dash() + "Content-Disposition: form-data; name=\"userId\"\r\n\r\n"))
        return Refused("userId part");
    const auto user = in.Line();
    if (!user || !in.Take(Dash() + "Content-Disposition: form-data; name=\"miSeqNo\"\r\n\r\n"))
        return Refused("miSeqNo part");
    const auto seq = in.Line();
    const auto account = seq ? Owner(ctx, *user, *seq) : std::nullopt;
    if (!account)
        return Refused("unknown account");

    // The three backups at their largest are some 320 MB.
    std::string refusal;
    // Reads only the body and values of this request, no store, which is what Unlocked requires.
    const auto files = ctx.Unlocked("userdata upload", [&] { return ReadFileParts(in, *account, refusal); });
    // The reason decides, not the empty list, since an upload without files is also empty.
    if (!refusal.empty())
        return Refused(refusal);
    // Written to the folder while others are answered; only their rows are
    // stored under the lock.
    StagedUpload staged = ctx.Unlocked("userdata store", [&] {
        // If a write throws, the files staged so far go with this list and are removed from the
        // folder.
        StagedUpload out;
        for (const auto &[name, bytes] : files)
            out.emplace_back(name, ctx.userData.Folder().Stage(bytes));
        return out;
    });
    // The account may have gone meanwhile (a reset).
    if (!Owner(ctx, *user, *seq))
        return Refused("unknown account");
    ctx.userData.PutFiles(account->identifier, staged);
    return Text("RESULT=0\n");
}

// An unknown account, a name that is not the account's and a missing file get the same answer:
// status 200 with an empty body.
RawAnswer AnswerUserDataDownload(SimContext &ctx, const std::string &query)
{
    if (auto fault = FaultAnswer(ctx))
        return *fault;
    const QueryParams params = ParseQuery(query);
    const auto get = [&params](const char *key) { return Param(params, key); };
    const auto account = Owner(ctx, get("userId"), get("miSeqNo"));
    RawAnswer answer = Text("");
    answer.contentType = "application/octet-stream";
    // Only the account's own files, named as the account names them.
    const std::string name = get("fileName");
    // Finding the prefix at position 0 means the name starts with it: for member 7, "demo",
    // "7_demo_TodoMemo.dat" passes and "17_demo_TodoMemo.dat" does not.
    if (!account || name.rfind(std::to_string(account->memberNo) + "_" + account->identifier + "_", 0) != 0)
        return answer;
    // A backup file is up to a few hundred megabytes: opened under the lock
    // (a later upload that replaces it does not take it away), read with it
    // let go.
    std::unique_ptr<std::ifstream> file;
    // A true result without a file means that the bytes came from the row and are already in the
    // answer's body.
    if (!ctx.userData.OpenFile(account->identifier, name, file, answer.body) || !file)
        return answer;
    return ctx.Unlocked("userdata download", [&] {
        answer.body.assign(std::istreambuf_iterator<char>(*file), std::istreambuf_iterator<char>());
        return answer;
    });
}

// Reads or stores the user's values. RESULT is 0 when done, 2 when identifier and member number
// match no account, and 3 when a value is refused.
RawAnswer AnswerUserMyInfo(SimContext &ctx, bool bSet, const std::string &query)
{
    if (auto fault = FaultAnswer(ctx))
        return *fault;
    const QueryParams params = ParseQuery(query);
    const auto get = [&params](const char *key) { return Param(params, key); };
    const auto account = Owner(ctx, get("userId"), get("miSeqNo"));
    if (!account)
        return Text("RESULT=2\n");
    if (!bSet)
        return Text("RESULT=0\n" + ctx.userData.MyInfoLines(account->identifier));
    // Checks every value before the first is stored, so a refused request changes nothing.
    for (const char *key : kUserMyInfoKeys) {
        const std::string value = get(key);
        // A missing parameter arrives here as empty and is refused. Eleven characters are enough
        // for "-2147483648"; "12a" fails on its letter.
        if (value.empty() || value.size() > 11 || value.find_first_not_of("-0123456789") != std::string::npos)
            return Text("RESULT=3\n");
    }
    for (const char *key : kUserMyInfoKeys)
        ctx.userData.SetMyInfo(account->identifier, key, get(key));
    // Reached only once the values have passed and been stored, so a refused request deletes no
    // backup.
    if (get("checkUserDataFlag") == "1")
        ctx.userData.DeleteBackups(account->identifier);
    return Text("RESULT=0\n");
}

} // namespace hvsim
