/*
 * Serves the address-book calls of the simulated service: listing and changing groups and entries,
 * resending a whole book as events, and keeping a personal backup copy. A book handler starts in
 * ResolveCaller, which turns the client's session and a book kind into an account and an owner
 * key; the store is then addressed by that owner and kind. Changes are stored first and then
 * raised to the logged-in clients that share the owner key. A remote backup needs two calls in
 * order: AddressXmlImport parks a document, AddressRemoteBackup stores it. The resend and backup
 * handlers that let the lock go check the login again before acting on what they read.
 */
#include "AddressbookMethods.h"

#include "AddressXml.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "TellaneWire.h"
#include "WireJson.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace hvsim {

namespace {
// Bits of an account's addressbookAuth, tested one by one with &, so they add up: 5 grants the
// shared book and the backup but not the company book.
constexpr int kAuthShared = 1;
constexpr int kAuthCompany = 2;
constexpr int kAuthBackup = 4;
// Refusals of the service as its clients read them.
constexpr int kTransient = 0;      // try again later
constexpr int kNoRight = 301;      // the account may not change this book
constexpr int kNoSuchItem = 404;   // no entry or group of that number
constexpr int kNoSuchGroup = 4401; // a group that is gone already
constexpr int kNoBackup = 300;     // no backup copy stored
constexpr int kRequestError = 400; // nothing handed in to store
constexpr int kDataError = 401;    // the document is refused
// Compared with >, so a copy of exactly 10000 entries is still stored and one of 10001 is answered
// with kRequestError.
constexpr int kMaxBackupEntries = 10000;

// ReSyncAddress also finds queued events by these names, so raising an event and dropping it must
// go through the same constants.
const char *const kEventSyncGroup = "SyncAddressGroup";
constexpr int kDispidSyncGroup = 10;
const char *const kEventSyncEntry = "SyncAddressData";
constexpr int kDispidSyncEntry = 11;

// The plain answer of the edit and delete methods: the same code as return value and as last
// result.
CallResult Code(int code)
{
    return {Json::Value(code), code};
}

// For the methods that answer a number as text. Success carries the new number; a missing parent
// gives "-404" as the text while the last result stays the positive 404.
CallResult TextCode(const std::string &text, int lastResult)
{
    return {Json::Value(text), lastResult};
}

// Group and entry numbers travel as text because they are 64 bits wide. Missing digits or other
// unreadable text become -1, which the New methods refuse as a parent, while 0 means the top
// level.
int64_t NumberArg(const CallRequest &req, unsigned index)
{
    int64_t n = 0;
    return ParseInt64(req.Text(index), n) ? n : -1;
}

// Reads 19 arguments in a row, starting at `first`: 14 texts, the birthday type, 4 texts. With
// first = 2 the name is argument 2, the birthday 15, its type 16 and the last text 20. The order
// is the wire order, so it must change together with the kinds listed in
// RegisterAddressbookMethods.
TellaneAddressFields FieldsFrom(const CallRequest &req, unsigned first)
{
    TellaneAddressFields f;
    std::string *texts[] = {&f.szArName,  &f.szMobilePhone, &f.szOfficePhone, &f.szHomePhone, &f.szFaxPhone,
                            &f.szCompany, &f.szTeam,        &f.szTitle,       &f.szBusiness,  &f.szZipCode,
                            &f.szAddress, &f.szEMail,       &f.szMemo,        &f.szBirthday};
    unsigned i = first;
    for (std::string *t : texts)
        *t = req.Text(i++);
    // Narrowed to 16 bits, in line with the Short kind this argument is registered with.
    f.nBirthdayType = static_cast<int16_t>(req.Long(i++));
    for (std::string *t : {&f.szRelatedName, &f.szHowKnow, &f.szRecommender, &f.szFavority})
        *t = req.Text(i++);
    return f;
}

// An unknown account gets 0, that is no bit set, so each right tested against it is refused.
int AuthOf(SimContext &ctx, const std::string &account)
{
    const auto a = ctx.accounts.Find(account);
    return a ? a->addressbookAuth : 0;
}

// The account may change the book: shared and company books by their bits;
// the personal book always.
bool MayChange(SimContext &ctx, const std::string &account, int kind)
{
    if (kind == kBookShared)
        return (AuthOf(ctx, account) & kAuthShared) != 0;
    if (kind == kBookCompany)
        return (AuthOf(ctx, account) & kAuthCompany) != 0;
    // Other kinds end here as refused, the backup book among them: the list methods can read it,
    // but the entry and group methods cannot change it.
    return kind == kBookPersonal;
}

// What a handler needs after the checks: `account` is the login, `owner` the key from
// AddressBookOwner, and `kind` the book kind after the import kind was mapped. Store calls take
// owner and kind together, since one owner has several books.
struct Caller {
    std::string account;
    std::string owner;
    int kind = 0;
};

// The logged-in caller and the owner of the book the request names; nullopt
// (with the answer to give) otherwise.
std::optional<Caller> ResolveCaller(SimContext &ctx, const CallRequest &req, int kind, CallResult &refusal,
                                    bool forChange)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account) {
        // The value is null here, while the missing right below puts its code in the value as
        // well. The New methods tell the two apart by lastResult.
        refusal = {Json::Value(), kNotLoggedIn};
        return std::nullopt;
    }
    // Mapped before the owner lookup and the right check, neither of which has a case for the
    // import kind. Handlers therefore go on with the kind of the returned Caller, not with the
    // argument.
    if (kind == kBookSharedImport)
        kind = kBookShared;
    const auto owner = AddressBookOwner(ctx, *account, kind);
    // A kind without an owner is answered like a missing right, for reads too; the right bits
    // themselves matter just for changes.
    if (!owner || (forChange && !MayChange(ctx, *account, kind))) {
        refusal = Code(kNoRight);
        return std::nullopt;
    }
    return Caller{*account, *owner, kind};
}

// The numbers go out as text, the form NumberArg reads back, while the kind stays an integer.
Json::Value GroupObject(int kind, const SimAddressGroup &g)
{
    Json::Value props(Json::objectValue);
    props["ag_type"] = kind;
    props["ag_seqno"] = std::to_string(g.no);
    props["ag_parent"] = std::to_string(g.parent);
    props["ag_name"] = g.name;
    return ResultObject("HVDAddressGroupData", std::move(props));
}

// One text member, its name in the program's own spelling.
void AppendMember(std::string &out, const char *name, std::string_view text)
{
    AppendJsonString(out, name);
    out += ':';
    AppendJsonString(out, text);
    // Written without looking at what follows, so another member must come after this one;
    // AppendEntryObject closes with ad_birth_type, which it writes itself without a comma.
    out += ',';
}

// One entry as an HVDAddressData result object, written straight into the
// answer: a company book of 50000 entries is too long to build as a JSON
// value first.
void AppendEntryObject(std::string &out, int kind, const SimAddressEntry &e)
{
    const TellaneAddressFields &f = e.fields;
    out += "{\"props\":{\"ad_type\":" + std::to_string(kind) + ",";
    AppendMember(out, "ad_parent", std::to_string(e.group));
    AppendMember(out, "ad_seqno", std::to_string(e.no));
    AppendMember(out, "ad_name", f.szArName);
    AppendMember(out, "ad_mnumber", f.szMobilePhone);
    AppendMember(out, "ad_onumber", f.szOfficePhone);
    AppendMember(out, "ad_hnumber", f.szHomePhone);
    AppendMember(out, "ad_fnumber", f.szFaxPhone);
    AppendMember(out, "ad_company", f.szCompany);
    AppendMember(out, "ad_team", f.szTeam);
    AppendMember(out, "ad_title", f.szTitle);
    AppendMember(out, "ad_business", f.szBusiness);
    AppendMember(out, "ad_zipcode", f.szZipCode);
    AppendMember(out, "ad_address", f.szAddress);
    AppendMember(out, "ad_email", f.szEMail);
    AppendMember(out, "ad_memo", f.szMemo);
    AppendMember(out, "ad_birthday", f.szBirthday);
    AppendMember(out, "ng_name", f.szRelatedName);
    AppendMember(out, "ad_met_chance", f.szHowKnow);
    AppendMember(out, "ad_keyman", f.szRecommender);
    AppendMember(out, "ad_favorite", f.szFavority);
    out += "\"ad_birth_type\":" + std::to_string(f.nBirthdayType) + "},\"type\":\"HVDAddressData\"}";
}

CallResult GetAddressGroupList(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto c = ResolveCaller(ctx, req, req.Long(0), refusal, false);
    if (!c)
        return refusal;
    const auto groups = ctx.addressBooks.Groups(c->owner, c->kind, NumberArg(req, 1));
    // An empty level is answered with null and success, not with an empty array;
    // GetAddressDataList does the same.
    if (groups.empty())
        return {Json::Value(), kResultOk};
    Json::Value list(Json::arrayValue);
    for (const SimAddressGroup &g : groups)
        list.append(GroupObject(c->kind, g));
    return {std::move(list), kResultOk};
}

CallResult GetAddressDataList(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto c = ResolveCaller(ctx, req, req.Long(0), refusal, false);
    if (!c)
        return refusal;
    // The entries are read through the connection handed in, not through ctx.addressBooks, because
    // the lock is let go while the list is read and written out.
    return ReadUnlocked(ctx, "GetAddressDataList", [&](CppSQLite3DB &db) {
        const auto entries = AddressBookStore(db).Entries(c->owner, c->kind, NumberArg(req, 1));
        if (entries.empty())
            return CallResult{Json::Value(), kResultOk};
        // The value stays null on this path; the list travels as finished JSON text in
        // writtenList, with its item count beside it.
        CallResult r{Json::Value(), kResultOk};
        // Grown once it would be copied whole: the bound of an entry holds it.
        r.writtenList.reserve(entries.size() * tellane_wire::kBookEntryMaxWireBytes);
        r.writtenList += '[';
        for (const SimAddressEntry &e : entries) {
            AppendEntryObject(r.writtenList, c->kind, e);
            r.writtenList += ',';
        }
        // Turns the comma after the last entry into the closing bracket: "[A,B," becomes "[A,B]".
        // This needs at least one entry, or the opening bracket would be overwritten; the empty
        // book has returned above.
        r.writtenList.back() = ']';
        r.writtenItems = entries.size();
        return r;
    });
}

CallResult NewAddressData(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto c = ResolveCaller(ctx, req, req.Long(0), refusal, true);
    // Both refusals are put into the text answer: a missing right as "-301" with last result 301,
    // a missing login with kNotLoggedIn in its own sign in both places.
    if (!c)
        return TextCode(std::to_string(refusal.lastResult == kNotLoggedIn ? kNotLoggedIn : -kNoRight),
                        refusal.lastResult);
    // Asked after the right check and before the number checks, so a transient refusal is answered
    // ahead of a missing group. The change handlers share this order.
    if (ctx.addressBooks.TakeRefusal(c->owner))
        return TextCode("0", kTransient);
    const int64_t group = NumberArg(req, 1);
    // Group 0 is the top level and needs no lookup. The -1 of unreadable text is refused together
    // with numbers the book does not hold.
    if (group < 0 || (group > 0 && !ctx.addressBooks.FindGroup(c->owner, c->kind, group)))
        return TextCode(std::to_string(-kNoSuchItem), kNoSuchItem);
    // The number 0 is a placeholder. AddEntry has to put the real one into `e`, because the event
    // and the answer below both take it from there; raising the event before the store would send
    // 0.
    SimAddressEntry e{group, 0, FieldsFrom(req, 2), SimNowText(), SimNowText()};
    ctx.addressBooks.AddEntry(c->owner, c->kind, e);
    RaiseSyncEntry(ctx, c->owner, c->kind, kSyncAdd, e);
    return TextCode(std::to_string(e.no), kResultOk);
}

// Replaces the 19 fields as a whole: a text the client sends empty ends up empty in the entry.
// Group, number and creation time stay as they were found.
CallResult EditAddressData(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto c = ResolveCaller(ctx, req, req.Long(0), refusal, true);
    if (!c)
        return refusal;
    if (ctx.addressBooks.TakeRefusal(c->owner))
        return Code(kTransient);
    auto e = ctx.addressBooks.FindEntry(c->owner, c->kind, NumberArg(req, 2));
    if (!e)
        return Code(kNoSuchItem);
    e->fields = FieldsFrom(req, 3);
    e->udate = SimNowText();
    ctx.addressBooks.PutEntry(c->owner, c->kind, *e);
    RaiseSyncEntry(ctx, c->owner, c->kind, kSyncModify, *e);
    return Code(kResultOk);
}

CallResult DelAddressData(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto c = ResolveCaller(ctx, req, req.Long(0), refusal, true);
    if (!c)
        return refusal;
    if (ctx.addressBooks.TakeRefusal(c->owner))
        return Code(kTransient);
    // Read before the deletion because the delete event carries the entry's full fields, not just
    // its number.
    const auto e = ctx.addressBooks.FindEntry(c->owner, c->kind, NumberArg(req, 2));
    if (!e)
        return Code(kNoSuchItem);
    ctx.addressBooks.DeleteEntry(c->owner, c->kind, e->no);
    RaiseSyncEntry(ctx, c->owner, c->kind, kSyncDelete, *e);
    return Code(kResultOk);
}

// Answers like NewAddressData: the new group's number as text, or a refusal code as text.
CallResult NewAddressGroup(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto c = ResolveCaller(ctx, req, req.Long(0), refusal, true);
    if (!c)
        return TextCode(std::to_string(refusal.lastResult == kNotLoggedIn ? kNotLoggedIn : -kNoRight),
                        refusal.lastResult);
    if (ctx.addressBooks.TakeRefusal(c->owner))
        return TextCode("0", kTransient);
    // The name comes first here, so the parent is argument 2, whereas NewAddressData takes its
    // group from argument 1. Again 0 is the top level and passes without a lookup.
    const int64_t parent = NumberArg(req, 2);
    if (parent < 0 || (parent > 0 && !ctx.addressBooks.FindGroup(c->owner, c->kind, parent)))
        return TextCode(std::to_string(-kNoSuchItem), kNoSuchItem);
    // As with a new entry, the 0 stands until AddGroup fills in the number used by the event and
    // the answer.
    SimAddressGroup g{0, parent, req.Text(1), SimNowText(), SimNowText()};
    ctx.addressBooks.AddGroup(c->owner, c->kind, g);
    RaiseSyncGroup(ctx, c->owner, c->kind, kSyncAdd, g);
    return TextCode(std::to_string(g.no), kResultOk);
}

CallResult EditAddressGroup(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto c = ResolveCaller(ctx, req, req.Long(0), refusal, true);
    if (!c)
        return refusal;
    if (ctx.addressBooks.TakeRefusal(c->owner))
        return Code(kTransient);
    // The group to edit is named by the last argument; the name and parent before it are its new
    // values.
    auto g = ctx.addressBooks.FindGroup(c->owner, c->kind, NumberArg(req, 3));
    if (!g)
        return Code(kNoSuchItem);
    g->name = req.Text(1);
    g->parent = NumberArg(req, 2);
    g->udate = SimNowText();
    ctx.addressBooks.PutGroup(c->owner, c->kind, *g);
    RaiseSyncGroup(ctx, c->owner, c->kind, kSyncModify, *g);
    return Code(kResultOk);
}

CallResult DelAddressGroup(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto c = ResolveCaller(ctx, req, req.Long(0), refusal, true);
    if (!c)
        return refusal;
    if (ctx.addressBooks.TakeRefusal(c->owner))
        return Code(kTransient);
    const auto g = ctx.addressBooks.FindGroup(c->owner, c->kind, NumberArg(req, 1));
    // Deleting a group that is not there answers 4401, while editing one answers 404.
    if (!g)
        return Code(kNoSuchGroup);
    ctx.addressBooks.DeleteGroup(c->owner, c->kind, g->no);
    RaiseSyncGroup(ctx, c->owner, c->kind, kSyncDelete, *g);
    return Code(kResultOk);
}

// Declared ahead of their definitions because DraftTree below already needs them.
Json::Value GroupEventArgs(int kind, int mode, const SimAddressGroup &g);
Json::Value EntryEventArgs(int kind, int mode, const SimAddressEntry &e);

// Parents before children, so a client can apply the adds in order.
void DraftTree(AddressBookStore &books, const Caller &c, int64_t parent, std::vector<EventDraft> &out)
{
    // Walks depth first: the entries of this level, then each group followed at once by its own
    // contents. A book with entry 1 at the top and entry 7 in group 5 gives entry 1, group 5,
    // entry 7. The walk starts at parent 0, and an event for which Draft returns nothing is left
    // out.
    for (const SimAddressEntry &e : books.Entries(c.owner, c.kind, parent))
        if (auto draft = EventHub::Draft(kEventSyncEntry, kDispidSyncEntry, EntryEventArgs(c.kind, kSyncAdd, e)))
            out.push_back(std::move(*draft));
    for (const SimAddressGroup &g : books.Groups(c.owner, c.kind, parent)) {
        if (auto draft = EventHub::Draft(kEventSyncGroup, kDispidSyncGroup, GroupEventArgs(c.kind, kSyncAdd, g)))
            out.push_back(std::move(*draft));
        DraftTree(books, c, g.no, out);
    }
}

// Replays a shared or company book to the calling client alone, as kSyncAdd events handed over in
// a single push.
CallResult ReSyncAddress(SimContext &ctx, const CallRequest &req)
{
    // A company book of 50000 entries is read and drafted with the lock let
    // go; its events are queued only if no book changed meanwhile (the
    // change's events would come before the book as it was), else it is
    // read again, in the end with the lock held.
    constexpr int kUnlockedTries = 3;
    const int kind = req.Long(0);
    // Attempts 0, 1 and 2 read without the lock, attempt 3 with it. The caller is resolved anew in
    // each round, since the login may have changed while the lock was let go.
    for (int attempt = 0;; ++attempt) {
        CallResult refusal;
        const auto c = ResolveCaller(ctx, req, kind, refusal, false);
        if (!c)
            return refusal;
        // Tests the kind as the client sent it, so personal books and the import kind are refused
        // even though ResolveCaller accepts them for reading. Past this point `kind` and c->kind
        // are equal.
        if (kind != kBookShared && kind != kBookCompany)
            return Code(kRequestError);
        // Taken before the read starts, so that a change made during the read shows up as a
        // different version afterwards.
        const uint64_t version = ctx.addressBooks.Version();
        std::vector<EventDraft> drafts;
        if (attempt < kUnlockedTries) {
            drafts = ReadUnlocked(ctx, "ReSyncAddress", [&](CppSQLite3DB &db) {
                AddressBookStore books(db);
                std::vector<EventDraft> out;
                DraftTree(books, *c, 0, out);
                return out;
            });
        } else {
            DraftTree(ctx.addressBooks, *c, 0, drafts);
        }
        // The drafts are also thrown away if the client has meanwhile logged out or logged in
        // under another account; the next round then refuses it or reads the book of the new
        // account.
        if (ctx.addressBooks.Version() != version || ctx.SessionAccount(req.clientId) != c->account)
            continue;
        // What the client has not read yet of the book's changes, or of an
        // earlier resend, is the book as it was: the resend carries it as it
        // is. Kept, a second resend before the client drained the first would
        // pass the queue's bound and push out events of the new one.
        ctx.events.Drop(req.clientId, [kind](const WireEvent &e) {
            // Both event layouts carry the kind at position 1, so GroupEventArgs and
            // EntryEventArgs must keep it there. The shape is tested before the value is read, and
            // queued events of other kinds stay.
            return (e.name == kEventSyncEntry || e.name == kEventSyncGroup) && e.args.isArray() && e.args.size() > 1 &&
                   e.args[1].isInt() && e.args[1].asInt() == kind;
        });
        // Pushed after the drop, because the filter above would match these new events as well.
        ctx.events.Push(req.clientId, std::move(drafts));
        return Code(kResultOk);
    }
}

// The personal backup copy: the caller must be logged in and hold the right.
std::optional<std::string> BackupCaller(SimContext &ctx, const CallRequest &req, CallResult &refusal)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account) {
        refusal = Code(kNotLoggedIn);
        return std::nullopt;
    }
    // The kind is tested before the right, so another kind gets 400 even from an account that
    // lacks the backup bit.
    if (req.Long(0) != kBookPersonalBackup) {
        refusal = {Json::Value(kRequestError), kRequestError};
        return std::nullopt;
    }
    if ((AuthOf(ctx, *account) & kAuthBackup) == 0) {
        refusal = {Json::Value(kNoRight), kNoRight};
        return std::nullopt;
    }
    return account;
}

// The backup caller again after work with the lock let go: the login the
// request came with may have ended meanwhile.
std::optional<std::string> SameBackupCaller(SimContext &ctx, const CallRequest &req, const std::string &account,
                                            CallResult &refusal)
{
    // Runs the login, kind and right checks once more. A client now logged in under a different
    // account counts as not logged in, which keeps work begun for one account from being stored
    // for another.
    auto again = BackupCaller(ctx, req, refusal);
    if (again && *again != account) {
        refusal = Code(kNotLoggedIn);
        return std::nullopt;
    }
    return again;
}

// First step of a remote backup: checks that the document can be parsed and parks its text for the
// account. The stored backup does not change until AddressRemoteBackup is called.
CallResult AddressXmlImport(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto account = BackupCaller(ctx, req, refusal);
    if (!account)
        return refusal;
    // A document of a whole personal book is up to 155 MB.
    std::shared_ptr<const std::string> xml = ctx.Unlocked("AddressXmlImport", [&] {
        // Copied out of the request while the lock is let go, and held by shared pointer so that
        // parking it needs no second copy of a large text.
        auto text = std::make_shared<const std::string>(req.Text(1));
        std::string why;
        return ParseBackupXml(*text, why) ? text : nullptr;
    });
    if (!SameBackupCaller(ctx, req, *account, refusal))
        return refusal;
    // A document that cannot be parsed stops here, so one parked by an earlier import stays in
    // place.
    if (!xml)
        return Code(kDataError);
    ctx.addressBooks.SetPendingXml(*account, std::move(xml));
    return Code(kResultOk);
}

CallResult AddressRemoteBackup(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto account = BackupCaller(ctx, req, refusal);
    if (!account)
        return refusal;
    // Nothing parked means that no import came first, answered with kRequestError. The shared
    // pointer keeps the text alive during the unlocked parse below, even if another import
    // replaces the parked one.
    const auto xml = ctx.addressBooks.PendingXml(*account);
    if (!xml)
        return Code(kRequestError);
    // Parsed again because the import kept just the text; the entry count is needed for the limit
    // and for the backup's description.
    const std::optional<std::size_t> entries = ctx.Unlocked("AddressRemoteBackup", [&] {
        std::string why;
        const auto book = ParseBackupXml(*xml, why);
        return book ? std::optional(book->entries.size()) : std::nullopt;
    });
    if (!SameBackupCaller(ctx, req, *account, refusal))
        return refusal;
    // The parsed document is named in the call because another import may have parked a newer one
    // meanwhile. Dropping comes before the two verdicts below, so a refused document has to be
    // imported again.
    ctx.addressBooks.DropPendingXml(*account, xml);
    if (!entries)
        return Code(kDataError);
    if (*entries > static_cast<std::size_t>(kMaxBackupEntries))
        return Code(kRequestError);
    // The count is at most 10000 here, so the cast to int loses nothing.
    ctx.addressBooks.SetBackup(*account, {*xml, "hvsim", SimNowText(), static_cast<int>(*entries)});
    return Code(kResultOk);
}

CallResult AddressRemoteBackupInfo(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    const auto account = BackupCaller(ctx, req, refusal);
    // Refusals of this method carry a null value, with the code in the last result alone.
    if (!account)
        return {Json::Value(), refusal.lastResult};
    const auto backup = ctx.addressBooks.BackupDescription(*account);
    if (!backup)
        return {Json::Value(), kNoBackup};
    Json::Value props(Json::objectValue);
    props["device"] = backup->device;
    props["from"] = "";
    props["date"] = backup->date;
    props["count"] = backup->count;
    return {ResultObject("HVDValueData", props), kResultOk};
}

// The stored copy becomes the service's book 6, which the client then reads
// with the list methods. A copy the service cannot read changes nothing.
CallResult AddressRemoteRecover(SimContext &ctx, const CallRequest &req)
{
    CallResult refusal;
    // Apart from a missing login, refusals of this method keep kResultOk as the value and put the
    // reason in the last result: without the backup right the client gets last result 301.
    const auto refused = [&refusal] {
        return refusal.lastResult == kNotLoggedIn ? refusal : CallResult{Json::Value(kResultOk), refusal.lastResult};
    };
    const auto account = BackupCaller(ctx, req, refusal);
    if (!account)
        return refused();
    // Two flags, because a missing copy is answered with kNoBackup and an unreadable one with
    // kDataError, and both are decided after the lock is back.
    struct Copy {
        bool bStored = false;
        bool bReadable = false;
        std::vector<SimAddressGroup> groups;
        SimEntryRows rows;
    };
    const Copy copy = ReadUnlocked(ctx, "AddressRemoteRecover", [&](CppSQLite3DB &db) {
        Copy read;
        const auto backup = AddressBookStore(db).Backup(*account);
        read.bStored = backup.has_value();
        std::string why;
        if (auto book = backup ? ParseBackupXml(backup->xml, why) : std::nullopt) {
            read.bReadable = true;
            read.groups = std::move(book->groups);
            // The rows are prepared here, with the lock let go, so that the locked part below is
            // left with the replacement itself.
            read.rows = SimEntryRows(std::move(book->entries));
        }
        return read;
    });
    if (!SameBackupCaller(ctx, req, *account, refusal))
        return refused();
    if (!copy.bStored)
        return {Json::Value(kResultOk), kNoBackup};
    if (!copy.bReadable)
        return {Json::Value(kResultOk), kDataError};
    const auto owner = AddressBookOwner(ctx, *account, kBookPersonalBackup);
    if (!owner)
        return {Json::Value(kResultOk), kRequestError};
    // Whole or not at all.
    SimTransaction tx(ctx.storage.Db());
    // The owner key is the same as that of the personal book; the kind keeps the two apart, so the
    // personal book is not replaced. No event is raised.
    ctx.addressBooks.ReplaceBook(*owner, kBookPersonalBackup, copy.groups, copy.rows);
    tx.Commit();
    return Code(kResultOk);
}

// The order is the event's wire layout: mode, kind, name, parent, number and the two times. The
// name comes before the numbers, unlike in the entry event.
Json::Value GroupEventArgs(int kind, int mode, const SimAddressGroup &g)
{
    Json::Value a(Json::arrayValue);
    a.append(mode);
    a.append(kind);
    a.append(g.name);
    a.append(std::to_string(g.parent));
    a.append(std::to_string(g.no));
    a.append(g.idate);
    a.append(g.udate);
    return a;
}

// Gives 23 arguments: mode, kind, group and number at 0 to 3, the 14 texts at 4 to 17, the
// birthday type at 18 and the last 4 texts at 19 to 22. The type goes as text here but as a number
// in the list answer, and no times are sent.
Json::Value EntryEventArgs(int kind, int mode, const SimAddressEntry &e)
{
    const TellaneAddressFields &f = e.fields;
    Json::Value a(Json::arrayValue);
    a.append(mode);
    a.append(kind);
    a.append(std::to_string(e.group));
    a.append(std::to_string(e.no));
    for (const std::string *t :
         {&f.szArName, &f.szMobilePhone, &f.szOfficePhone, &f.szHomePhone, &f.szFaxPhone, &f.szCompany, &f.szTeam,
          &f.szTitle, &f.szBusiness, &f.szZipCode, &f.szAddress, &f.szEMail, &f.szMemo, &f.szBirthday})
        a.append(*t);
    a.append(std::to_string(f.nBirthdayType));
    for (const std::string *t : {&f.szRelatedName, &f.szHowKnow, &f.szRecommender, &f.szFavority})
        a.append(*t);
    return a;
}

// Works out the owner key for each session's account and compares it with the book's. An account
// without an owner for this kind yields nullopt, which equals no string, so its client is passed
// over. `onlyClient` narrows the choice further but does not replace the owner test.
void RaiseToOwner(SimContext &ctx, const std::string &owner, int kind, const std::string &onlyClient, const char *name,
                  int dispid, const Json::Value &args)
{
    for (const auto &[client, account] : ctx.sessions.All()) {
        if (!onlyClient.empty() && client != onlyClient)
            continue;
        if (AddressBookOwner(ctx, account, kind) == owner)
            ctx.events.Push(client, name, dispid, args);
    }
}
} // namespace

std::optional<std::string> AddressBookOwner(SimContext &ctx, const std::string &account, int kind)
{
    const auto a = ctx.accounts.Find(account);
    if (!a)
        return std::nullopt;
    if (kind == kBookShared || kind == kBookCompany) {
        // Upper-cased so that accounts whose service keys differ just in case share one book:
        // "ab12" and "AB12" both give "company:AB12". The lambda takes unsigned char because
        // toupper is undefined for negative values.
        std::string key = a->serviceKey;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::toupper(ch); });
        return "company:" + key;
    }
    // The prefix keeps an identifier from meeting a service key of the same spelling in the store.
    if (kind == kBookPersonal || kind == kBookPersonalBackup)
        return "account:" + a->identifier;
    return std::nullopt;
}

// Builds the arguments once and leaves the choice of clients to RaiseToOwner.
void RaiseSyncGroup(SimContext &ctx, const std::string &owner, int kind, int mode, const SimAddressGroup &group,
                    const std::string &onlyClient)
{
    RaiseToOwner(ctx, owner, kind, onlyClient, kEventSyncGroup, kDispidSyncGroup, GroupEventArgs(kind, mode, group));
}

void RaiseSyncEntry(SimContext &ctx, const std::string &owner, int kind, int mode, const SimAddressEntry &entry,
                    const std::string &onlyClient)
{
    RaiseToOwner(ctx, owner, kind, onlyClient, kEventSyncEntry, kDispidSyncEntry, EntryEventArgs(kind, mode, entry));
}

void RegisterAddressbookMethods(MethodTable &table)
{
    using K = ArgKind;
    // Mirrors the order in FieldsFrom: 14 texts, one Short, 4 texts. A new entry puts 2 arguments
    // before them and an edit 3, which are the start indexes those handlers pass to FieldsFrom.
    std::vector<ArgKind> fields(14, K::Text);
    fields.push_back(K::Short);
    fields.insert(fields.end(), 4, K::Text);
    std::vector<ArgKind> newData{K::Short, K::Text};
    newData.insert(newData.end(), fields.begin(), fields.end());
    std::vector<ArgKind> editData{K::Short, K::Text, K::Text};
    editData.insert(editData.end(), fields.begin(), fields.end());

    // The handlers read their arguments by index, so the kinds listed here must keep the order
    // they count on.
    table.Add({"GetAddressGroupList", 24, {K::Short, K::Text}, GetAddressGroupList});
    table.Add({"GetAddressDataList", 25, {K::Short, K::Text}, GetAddressDataList});
    table.Add({"NewAddressData", 26, newData, NewAddressData});
    table.Add({"EditAddressData", 27, editData, EditAddressData});
    table.Add({"DelAddressData", 28, {K::Short, K::Text, K::Text}, DelAddressData});
    table.Add({"NewAddressGroup", 30, {K::Short, K::Text, K::Text}, NewAddressGroup});
    table.Add({"EditAddressGroup", 31, {K::Short, K::Text, K::Text, K::Text}, EditAddressGroup});
    table.Add({"DelAddressGroup", 32, {K::Short, K::Text}, DelAddressGroup});
    table.Add({"ReSyncAddress", 101, {K::Short}, ReSyncAddress});
    table.Add({"AddressRemoteBackup", 132, {K::Short}, AddressRemoteBackup});
    table.Add({"AddressRemoteRecover", 133, {K::Short, K::Object}, AddressRemoteRecover});
    table.Add({"AddressRemoteBackupInfo", 134, {K::Short}, AddressRemoteBackupInfo});
    table.Add({"AddressXmlImport", 135, {K::Short, K::Text}, AddressXmlImport});
}

} // namespace hvsim
