/*
 * Answers the launcher's version check, its patch download and the patch's signature, all from one
 * stored setting that the admin replaces as a whole. SetVersion checks the body with
 * ConfigFromJson and saves it; each answer then loads it again, so a new setting acts from the
 * next request on. The patch bytes are not stored: MakeTestPatch gives the same bytes for the same
 * size, which lets the download and the signature agree across separate requests. Saving also
 * starts the download count over, so the "-once" faults can act again.
 */
#include "VersionServer.h"

#include "SimContext.h"
#include "SimError.h"
#include "SimStorage.h"
#include "WireJson.h"
#include "cp949.h"

#include <botan/auto_rng.h>
#include <botan/ed25519.h>
#include <botan/hex.h>
#include <botan/pubkey.h>

#include <algorithm>
#include <cctype>

namespace hvsim {

namespace {

// The fixed test key: the simulator signs its patch with it, and the
// launcher's built-in public key is its public half. Never a real key.
constexpr const char *kTestPrivateSeedHex = "80cc3fa15077155154a940f5023e5de6159ed0100e2ddcb9037f8878110ba38a";

// One fault and its admin spelling; FaultText and FaultOf read the same rows in opposite
// directions.
struct FaultName {
    VersionFault fault;
    const char *name;
};
// A fault without a row here would be refused when set and written as "none". The message in
// ConfigFromJson lists the names by hand, so a new row needs a change there too.
constexpr FaultName kFaultNames[] = {
    {VersionFault::None, "none"},
    {VersionFault::CutOnce, "cut-once"},
    {VersionFault::StallOnce, "stall-once"},
    {VersionFault::BadSignature, "bad-signature"},
    {VersionFault::Patch404, "patch-404"},
    {VersionFault::Patch500, "patch-500"},
    {VersionFault::MalformedJson, "malformed-json"},
    {VersionFault::SlowCheck, "slow-check"},
    {VersionFault::Truncated, "truncated"},
};

const char *FaultText(VersionFault fault)
{
    for (const FaultName &f : kFaultNames)
        if (f.fault == fault)
            return f.name;
    return "none";
}

// The match is exact, case included. An unknown name gives nullopt rather than None, so that
// ConfigFromJson can refuse it.
std::optional<VersionFault> FaultOf(const std::string &name)
{
    for (const FaultName &f : kFaultNames)
        if (name == f.name)
            return f.fault;
    return std::nullopt;
}

// The fixed width is what lets AnswerVersionCheck compare versions as texts: "99999999" would sort
// above "100000001", though it is the smaller number.
bool IsNineDigits(const std::string &text)
{
    return text.size() == 9 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Stricter than OptionalInt: a missing member reads as null and is refused, and so is 1.0, which
// isInt accepts but which is stored as a real. The body must already be known to be an object.
int CheckedInt(const Json::Value &body, const char *name)
{
    const Json::Value &v = body[name];
    if (!v.isInt() || (v.type() != Json::intValue && v.type() != Json::uintValue))
        throw BadRequest(std::string("\"") + name + "\" must be an integer");
    return v.asInt();
}

// Writes the form that ConfigFromJson reads back, for the database row and for the admin's reply.
Json::Value ConfigToJson(const VersionConfig &c)
{
    Json::Value out(Json::objectValue);
    out["currentVersion"] = c.currentVersion;
    // Left out when not set, so that it reads back as unset and the versions go on deciding; a
    // written 0 would force "no update".
    if (c.checkResult)
        out["checkResult"] = *c.checkResult;
    out["progMeta"] = c.progMeta;
    out["bannerUrl"] = c.bannerUrl;
    out["bannerHeight"] = c.bannerHeight;
    Json::Value notices(Json::arrayValue);
    for (const LoginNotice &n : c.notices) {
        Json::Value item(Json::objectValue);
        item["id"] = n.id;
        item["caption"] = n.caption;
        item["resetSeq"] = n.resetSeq;
        item["url"] = n.url;
        item["width"] = n.width;
        item["height"] = n.height;
        notices.append(item);
    }
    out["notices"] = notices;
    out["patchSize"] = c.patchSize;
    out["fault"] = FaultText(c.fault);
    return out;
}

// Reads an admin body (or the stored form) into a setting; throws 400.
VersionConfig ConfigFromJson(const Json::Value &body)
{
    // Starts from the defaults, and the Optional readers leave a field alone when its key is
    // missing or null. A body with only "patchSize" therefore resets everything else instead of
    // keeping the earlier setting.
    VersionConfig c;
    OptionalText(body, "currentVersion", c.currentVersion);
    if (!IsNineDigits(c.currentVersion))
        throw BadRequest("\"currentVersion\" must be nine digits");
    int checkResult = 0;
    if (OptionalInt(body, "checkResult", checkResult))
        c.checkResult = checkResult;
    OptionalText(body, "progMeta", c.progMeta);
    OptionalText(body, "bannerUrl", c.bannerUrl);
    OptionalInt(body, "bannerHeight", c.bannerHeight);
    if (body.isMember("notices")) {
        const Json::Value &list = body["notices"];
        if (!list.isArray() || static_cast<int>(list.size()) > kMaxLoginNotices)
            throw BadRequest("\"notices\" must be an array of at most " + std::to_string(kMaxLoginNotices));
        for (const Json::Value &item : list)
            c.notices.push_back(ReadLoginNotice(item));
    }
    OptionalInt(body, "patchSize", c.patchSize);
    if (c.patchSize < kMinPatchSize || c.patchSize > kMaxPatchSize)
        throw BadRequest("\"patchSize\" must be " + std::to_string(kMinPatchSize) + " to " +
                         std::to_string(kMaxPatchSize));
    std::string fault = "none";
    OptionalText(body, "fault", fault);
    const auto parsed = FaultOf(fault);
    if (!parsed)
        throw BadRequest("\"fault\" must be one of none, cut-once, stall-once, bad-signature, patch-404, "
                         "patch-500, malformed-json, slow-check, truncated");
    c.fault = *parsed;
    return c;
}

// A set progMeta wins over the banner. With neither, the result is empty; with only a height of 60
// it is {"banner":{"height":60,"url":""}}. The reply carries this as a text, so the client has to
// parse it a second time.
std::string ProgMetaOf(const VersionConfig &c)
{
    if (!c.progMeta.empty())
        return c.progMeta;
    if (c.bannerUrl.empty() && c.bannerHeight == 0)
        return {};
    Json::Value meta(Json::objectValue);
    meta["banner"]["url"] = c.bannerUrl;
    meta["banner"]["height"] = c.bannerHeight;
    return WriteJson(meta);
}

// A Host header that may stand in an address: host name or IPv4 and a port.
bool IsSafeHost(const std::string &host)
{
    // The host goes into the patch address unescaped, so a slash, a space, an "@" or the brackets
    // of an IPv6 address make it fail.
    return !host.empty() && host.size() <= 100 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':';
    });
}

} // namespace

void VersionServerStore::CreateTables()
{
    // The CHECK allows one row only, the one that Save replaces and Load reads.
    m_db.execDML(
        "CREATE TABLE IF NOT EXISTS version_config (id INTEGER PRIMARY KEY CHECK (id = 1), json TEXT NOT NULL)");
    // AUTOINCREMENT does not reuse numbers of deleted rows, so ordering by seq stays the order of
    // arrival after trimming.
    m_db.execDML("CREATE TABLE IF NOT EXISTS version_requests ("
                 " seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, text TEXT NOT NULL)");
}

void VersionServerStore::DeleteAll()
{
    m_nDownloads = 0;
    m_db.execDML("DELETE FROM version_config");
    m_db.execDML("DELETE FROM version_requests");
}

// Gives the defaults when nothing is stored, and also when the stored text does not pass the
// checks, so that a bad row does not fail the launcher's requests.
VersionConfig VersionServerStore::Load()
{
    CppSQLite3Query q = m_db.execQuery("SELECT json FROM version_config WHERE id = 1");
    if (q.eof())
        return {};
    try {
        return ConfigFromJson(ParseJsonBody(q.getStringField(0)));
    } catch (const SimError &) {
        return {};
    }
}

void VersionServerStore::Save(const VersionConfig &config)
{
    // The next download counts as the first again, even when the same setting is saved twice.
    m_nDownloads = 0;
    CppSQLite3Statement st = m_db.compileStatement("INSERT OR REPLACE INTO version_config (id, json) VALUES (1, ?)");
    st.bind(1, WriteJson(ConfigToJson(config)));
    st.execDML();
}

void VersionServerStore::AddRequest(const std::string &kind, const std::string &text)
{
    CppSQLite3Statement st = m_db.compileStatement("INSERT INTO version_requests (kind, text) VALUES (?, ?)");
    st.bind(1, kind);
    st.bind(2, Cp949Cut(text, 4096));
    st.execDML();
    // Keeps the newest kMaxVersionRequests rows: the 101st insert drops the oldest.
    CppSQLite3Statement trim = m_db.compileStatement(
        "DELETE FROM version_requests WHERE seq NOT IN (SELECT seq FROM version_requests ORDER BY seq DESC LIMIT ?)");
    trim.bind(1, kMaxVersionRequests);
    trim.execDML();
}

Json::Value VersionServerStore::Requests()
{
    Json::Value out(Json::arrayValue);
    CppSQLite3Query q = m_db.execQuery("SELECT kind, text FROM version_requests ORDER BY seq");
    for (; !q.eof(); q.nextRow()) {
        Json::Value item(Json::objectValue);
        item["kind"] = q.getStringField(0);
        item["text"] = q.getStringField(1);
        out.append(item);
    }
    return out;
}

// A set checkResult is sent as it is, even 0. Otherwise the versions decide: against "100000001",
// a client at "099999999" gets 1, and one at "100000001" or above gets 0.
RawAnswer AnswerVersionCheck(SimContext &ctx, const std::string &body, const std::string &serverAddress)
{
    // Runs before the body is parsed, so a body refused further down is passed to the request list
    // too.
    ctx.versionServer.AddRequest("check", body);
    const Json::Value request = ParseJsonBody(body);
    if (!request.isObject())
        throw BadRequest("the body must be a JSON object");
    const std::string progId = RequiredText(request, "progId");
    const std::string cliVer = RequiredText(request, "cliVer");
    // All four flags are needed even where their value is not used; one missing or of another type
    // is a 400, whatever fault is set.
    for (const char *name : {"isVerTest", "isNotiTest", "isMetaTest", "startNotiReq"})
        CheckedInt(request, name);
    if (progId != "Halvick")
        throw BadRequest("\"progId\" must be \"Halvick\"");
    if (!IsNineDigits(cliVer))
        throw BadRequest("\"cliVer\" must be nine digits");

    const VersionConfig c = ctx.versionServer.Load();
    RawAnswer answer;
    if (c.fault == VersionFault::MalformedJson) {
        // Ends right after a colon, so no JSON parser can take it, while the status stays 200.
        answer.body = "{\"srvVer\": \"" + c.currentVersion + "\", \"checkResult\": ";
        return answer;
    }
    // Only notes the wait; the reply is still built in full below.
    if (c.fault == VersionFault::SlowCheck)
        answer.delayMs = 12000;
    Json::Value reply(Json::objectValue);
    reply["srvVer"] = c.currentVersion;
    // Nine digits compare as texts in the same order as numbers.
    reply["checkResult"] = c.checkResult.value_or(cliVer < c.currentVersion ? 1 : 0);
    // Sends the launcher back to the host it was given here, or to the loopback address without a
    // port when that host does not pass.
    reply["updateReq_url"] =
        "http://" + (IsSafeHost(serverAddress) ? serverAddress : std::string("127.0.0.1")) + kPatchPath;
    reply["progMeta"] = ProgMetaOf(c);
    Json::Value noti(Json::objectValue);
    int count = 0;
    if (CheckedInt(request, "startNotiReq") != 0) {
        for (const LoginNotice &n : c.notices) {
            if (n.testOnly && CheckedInt(request, "isNotiTest") == 0)
                continue;
            Json::Value item(Json::objectValue);
            item["id"] = n.id;
            item["caption"] = n.caption;
            item["resetSeq"] = n.resetSeq;
            item["url"] = n.url;
            item["width"] = n.width;
            item["height"] = n.height;
            // The number grows only for a notice that is sent, so the names run from noti_1
            // without gaps and the last one equals notiCnt.
            noti["noti_" + std::to_string(++count)] = item;
        }
    }
    noti["notiCnt"] = count;
    reply["startNoti"] = noti;
    answer.body = WriteJson(reply);
    return answer;
}

// Gives the whole file along with the fault. Cutting or stalling a download is left to the caller,
// which has answer.fault and bFirstDownload to go by.
PatchAnswer AnswerPatch(SimContext &ctx, const std::string &query, const std::string &range)
{
    ctx.versionServer.AddRequest("patch", query + (range.empty() ? "" : " Range:" + range));
    const VersionConfig c = ctx.versionServer.Load();
    PatchAnswer answer;
    answer.fault = c.fault;
    if (c.fault == VersionFault::Patch404) {
        answer.status = 404;
        answer.errorPage = "<html><body>404 Not Found</body></html>";
        return answer;
    }
    if (c.fault == VersionFault::Patch500) {
        answer.status = 500;
        answer.errorPage = "<html><body>500 Internal Server Error</body></html>";
        return answer;
    }
    // Taken after the error pages have returned, so a 404 or 500 does not use up the first
    // download.
    answer.bFirstDownload = ctx.versionServer.TakeFirstDownload();
    answer.content = MakeTestPatch(c.patchSize);
    // A patch of 65536 bytes becomes 32768, while the signature is still made over all 65536.
    if (c.fault == VersionFault::Truncated)
        answer.content.resize(answer.content.size() / 2);
    return answer;
}

// Makes the patch anew from the stored size, so the setting must not change between the download
// and this request if the two are to match.
RawAnswer AnswerPatchSignature(SimContext &ctx)
{
    const VersionConfig c = ctx.versionServer.Load();
    RawAnswer answer;
    answer.contentType = "text/plain";
    std::string content = MakeTestPatch(c.patchSize);
    // Signs other bytes than the patch holds: the answer is still 128 hex digits, but it does not
    // verify against the download.
    if (c.fault == VersionFault::BadSignature)
        content += "tampered";
    answer.body = SignWithTestKey(content) + "\n";
    return answer;
}

// The script takes 90 bytes, so a smaller size would cut into it; kMinPatchSize keeps it whole.
// For 128 the text grows 90, 108, 127, 146 and is then cut to 128, ending in a lone "#".
std::string MakeTestPatch(int size)
{
    std::string text = "#!/bin/sh\n# Halvick test patch from the simulator: marks that it ran.\n"
                       ": > \"$0.ran\"\nexit 0\n";
    while (static_cast<int>(text.size()) < size) {
        const std::string line = "# padding line " + std::to_string(text.size()) + "\n";
        text += line;
    }
    // The cut may fall inside the last padding line, but what remains still starts with "#", and
    // the script has exited before it.
    text.resize(static_cast<size_t>(size));
    return text;
}

// "Pure" signs the content itself, not a hash of it. Ed25519 signatures are deterministic, so the
// same content gives the same 64 bytes, written as lower-case hex.
std::string SignWithTestKey(const std::string &content)
{
    const Botan::secure_vector<uint8_t> seed = Botan::hex_decode_locked(kTestPrivateSeedHex);
    const Botan::Ed25519_PrivateKey key(seed);
    Botan::AutoSeeded_RNG rng;
    Botan::PK_Signer signer(key, rng, "Pure");
    const std::vector<uint8_t> signature =
        signer.sign_message(reinterpret_cast<const uint8_t *>(content.data()), content.size(), rng);
    return Botan::hex_encode(signature, false);
}

// Derived from the same seed that signs, so the two halves cannot drift apart. A new seed needs a
// launcher built with the new public key.
std::string TestPublicKeyHex()
{
    const Botan::secure_vector<uint8_t> seed = Botan::hex_decode_locked(kTestPrivateSeedHex);
    const Botan::Ed25519_PrivateKey key(seed);
    return Botan::hex_encode(key.get_public_key(), false);
}

HttpAnswer SetVersion(SimContext &ctx, const Json::Value &body)
{
    // Read before the transaction opens, so a refused body leaves the stored setting and the
    // download count as they were.
    const VersionConfig c = ConfigFromJson(body);
    SimTransaction tx(ctx.storage.Db());
    ctx.versionServer.Save(c);
    tx.Commit();
    // Shows the setting as stored, with the defaults filled in for keys the body left out.
    Json::Value out = ConfigToJson(c);
    out["ok"] = true;
    return {200, out};
}

HttpAnswer ListVersionRequests(SimContext &ctx, const Json::Value &)
{
    Json::Value out(Json::objectValue);
    out["requests"] = ctx.versionServer.Requests();
    return {200, out};
}

} // namespace hvsim
