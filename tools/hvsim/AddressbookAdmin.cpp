/*
 * Carries out admin requests that change address books, account rights, departments and backup
 * copies from outside the normal client path. Each handler checks its request first, throwing
 * NotFound or BadRequest, and touches the stored state only afterwards. The book commands first
 * resolve user and kind to an owner, then write through ctx.addressBooks, and those that change
 * entries or groups raise sync events once the change is stored. Only the seeding of many entries
 * lets the state lock go, so it has to look at its group a second time.
 */
#include "AddressbookAdmin.h"

#include "AddressbookMethods.h"
#include "SeedTexts.h"
#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

#include <algorithm>

namespace hvsim {

namespace {
// Marks the given body as successful and sends it with status 200. The body has to be a JSON
// object, since a member is added to it.
HttpAnswer Ok(Json::Value body = Json::Value(Json::objectValue))
{
    body["ok"] = true;
    return {200, std::move(body)};
}

// What the store needs to address a book. A request that leaves out "kind" means the shared one.
struct Book {
    std::string owner;
    int kind = kBookShared;
};

// The owner is worked out before the account is looked up but judged after it, so an unknown user
// is reported as such even when the kind is wrong too.
Book RequireBook(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    Book book;
    OptionalInt(body, "kind", book.kind);
    const auto owner = AddressBookOwner(ctx, user, book.kind);
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    if (!owner)
        throw BadRequest("\"kind\" must be 1, 2, 3 or 6");
    book.owner = *owner;
    return book;
}

int64_t Int64Param(const Json::Value &body, const char *name, int64_t fallback)
{
    int64_t value = fallback;
    OptionalInt64(body, name, value);
    return value;
}

// Every text at the longest the program's entry window takes it.
void FillToTheLimits(TellaneAddressFields &f, int i)
{
    // The number takes its digits out of the fixed lengths. For entry 123 the name asks for 27
    // characters of seed text before "123", and each phone is "010", seven zeros and "123", 13
    // digits in all. The min keeps the unsigned subtraction for the zeros from wrapping.
    const std::string number = std::to_string(i);
    f.szArName = KoreanSeedText(30 - number.size(), i) + number;
    for (std::string *phone : {&f.szMobilePhone, &f.szOfficePhone, &f.szHomePhone, &f.szFaxPhone})
        *phone = "010" + std::string(10 - std::min<std::size_t>(10, number.size()), '0') + number;
    f.szCompany = KoreanSeedText(100, i);
    f.szTeam = KoreanSeedText(100, i + 1);
    f.szTitle = KoreanSeedText(50, i + 2);
    f.szBusiness = KoreanSeedText(100, i + 3);
    f.szZipCode = "123456";
    f.szAddress = KoreanSeedText(100, i + 4);
    f.szEMail = KoreanSeedText(100, i + 5);
    f.szMemo = KoreanSeedText(256, i + 6);
    f.szBirthday = "19800101";
    f.szRelatedName = KoreanSeedText(50, i + 7);
    f.szHowKnow = KoreanSeedText(256, i + 8);
    f.szRecommender = KoreanSeedText(100, i + 9);
    f.szFavority = KoreanSeedText(256, i + 10);
}

// The change commands treat whatever is neither add nor modify as a delete, so a value outside the
// range must not get past this check.
int Mode(const Json::Value &body)
{
    const int mode = RequiredInt(body, "mode");
    if (mode < kSyncAdd || mode > kSyncDelete)
        throw BadRequest("\"mode\" must be 0 (add), 1 (modify) or 2 (delete)");
    return mode;
}
} // namespace

HttpAnswer SeedAddresses(SimContext &ctx, const Json::Value &body)
{
    const Book book = RequireBook(ctx, body);
    const int count = RequiredInt(body, "count");
    // Zero is accepted: nothing is stored, and "first" and "last" come back empty.
    if (count < 0 || count > 100000)
        throw BadRequest("\"count\" must be 0 to 100000");
    const int64_t group = Int64Param(body, "group", 0);
    if (group != 0 && !ctx.addressBooks.FindGroup(book.owner, book.kind, group))
        throw NotFound("no group " + std::to_string(group));
    bool notify = false;
    OptionalBool(body, "notify", notify);
    bool full = false;
    OptionalBool(body, "full", full);
    // Read once, so all entries of one seeding carry the same date.
    const std::string now = SimNowText();
    ctx.progress.SetTotal(count);
    // The entries are built, and their fields turned into the stored text by SimEntryRows, with
    // the state lock let go. The lambda therefore works on its own data, the copied request values
    // and the progress counter, and leaves the books alone.
    SimEntryRows added = ctx.Unlocked("seed-addresses", [&] {
        std::vector<SimAddressEntry> made(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) {
            SimAddressEntry &e = made[static_cast<std::size_t>(i - 1)];
            e.group = group;
            if (full) {
                FillToTheLimits(e.fields, i);
            } else {
                // Entry 1 gets 01010000001 and entry 100000 gets 01010100000, so every number has
                // 11 digits and none repeats within one seeding.
                e.fields.szArName = "연락처 " + std::to_string(i);
                e.fields.szMobilePhone = "010" + std::to_string(10000000 + i);
            }
            e.idate = e.udate = now;
            ctx.progress.Advance();
        }
        return SimEntryRows(std::move(made));
    });
    // A program may have removed the group meanwhile.
    if (group != 0 && !ctx.addressBooks.FindGroup(book.owner, book.kind, group))
        throw NotFound("no group " + std::to_string(group));
    // One transaction for the whole batch spares SQLite a commit per row. AddEntries also writes
    // the new numbers back into added, which the events and the answer below rely on.
    SimTransaction tx(ctx.storage.Db());
    ctx.addressBooks.AddEntries(book.owner, book.kind, added);
    tx.Commit();
    // Raised after the commit, so clients hear only of entries that are stored and numbered.
    if (notify)
        for (const SimAddressEntry &e : added.entries)
            RaiseSyncEntry(ctx, book.owner, book.kind, kSyncAdd, e);
    // The numbers are consecutive, so the two ends describe the batch: three entries in an empty
    // book give "100001" and "100003". They are sent as text, like the other numbers answered
    // here.
    Json::Value out(Json::objectValue);
    out["first"] = added.entries.empty() ? "" : std::to_string(added.entries.front().no);
    out["last"] = added.entries.empty() ? "" : std::to_string(added.entries.back().no);
    return Ok(out);
}

// An add starts from a blank entry, a modify or delete from the stored one, so fields the request
// leaves out keep their stored values. A missing "no" becomes 0, which is below the numbers the
// service gives out and ends as NotFound.
HttpAnswer ChangeAddress(SimContext &ctx, const Json::Value &body)
{
    const Book book = RequireBook(ctx, body);
    const int mode = Mode(body);
    SimAddressEntry e;
    if (mode == kSyncAdd) {
        e.idate = SimNowText();
    } else {
        const int64_t no = Int64Param(body, "no", 0);
        const auto stored = ctx.addressBooks.FindEntry(book.owner, book.kind, no);
        if (!stored)
            throw NotFound("no entry " + std::to_string(no));
        e = *stored;
    }
    e.group = Int64Param(body, "group", e.group);
    OptionalText(body, "name", e.fields.szArName);
    OptionalText(body, "mobile", e.fields.szMobilePhone);
    OptionalText(body, "office", e.fields.szOfficePhone);
    e.udate = SimNowText();
    if (mode == kSyncAdd)
        ctx.addressBooks.AddEntry(book.owner, book.kind, e);
    else if (mode == kSyncModify)
        ctx.addressBooks.PutEntry(book.owner, book.kind, e);
    else
        ctx.addressBooks.DeleteEntry(book.owner, book.kind, e.no);
    // Has to follow the store: AddEntry sets e.no on an add. After a delete, e is still the copy
    // taken before the row went, so the event can describe it.
    RaiseSyncEntry(ctx, book.owner, book.kind, mode, e);
    Json::Value out(Json::objectValue);
    out["no"] = std::to_string(e.no);
    return Ok(out);
}

// Takes the same path as ChangeAddress. Without "parent" a new group goes to the top level, 0, and
// a stored one stays where it is.
HttpAnswer ChangeAddressGroup(SimContext &ctx, const Json::Value &body)
{
    const Book book = RequireBook(ctx, body);
    const int mode = Mode(body);
    SimAddressGroup g;
    if (mode == kSyncAdd) {
        g.idate = SimNowText();
    } else {
        const int64_t no = Int64Param(body, "no", 0);
        const auto stored = ctx.addressBooks.FindGroup(book.owner, book.kind, no);
        if (!stored)
            throw NotFound("no group " + std::to_string(no));
        g = *stored;
    }
    g.parent = Int64Param(body, "parent", g.parent);
    OptionalText(body, "name", g.name);
    g.udate = SimNowText();
    if (mode == kSyncAdd)
        ctx.addressBooks.AddGroup(book.owner, book.kind, g);
    else if (mode == kSyncModify)
        ctx.addressBooks.PutGroup(book.owner, book.kind, g);
    else
        ctx.addressBooks.DeleteGroup(book.owner, book.kind, g.no);
    RaiseSyncGroup(ctx, book.owner, book.kind, mode, g);
    Json::Value out(Json::objectValue);
    out["no"] = std::to_string(g.no);
    return Ok(out);
}

HttpAnswer RefuseAddressRequests(SimContext &ctx, const Json::Value &body)
{
    const Book book = RequireBook(ctx, body);
    const int count = RequiredInt(body, "count");
    if (count < 0)
        throw BadRequest("\"count\" must not be negative");
    // Replaces what was still owed rather than adding to it: 5 after 3 leaves 5, and 0 cancels.
    // The count is kept per owner alone; the kind only serves to find that owner.
    ctx.addressBooks.SetRefusals(book.owner, count);
    return Ok();
}

HttpAnswer SetAddressbookAuth(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    const int bits = RequiredInt(body, "bits");
    if (bits < 0 || bits > 7)
        throw BadRequest("\"bits\" must be 0 to 7");
    ctx.accounts.SetAddressbookAuth(user, bits);
    return Ok();
}

// Both values are checked before either is written, so a refused request cannot leave a department
// number beside another department's name.
HttpAnswer SetTeam(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    int64_t code = 0;
    if (!OptionalInt64(body, "code", code) || code < 1)
        throw BadRequest("\"code\" must be a department number of 1 or more");
    const std::string name = RequiredText(body, "name");
    if (name.empty())
        throw BadRequest("\"name\" must not be empty");
    ctx.env.Set(user, "AUTH", "CG_SEQNO", std::to_string(code));
    ctx.env.Set(user, "AUTH", "TEAM", name);
    return Ok();
}

HttpAnswer SetAddressBackup(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    // The count is whatever the request states, or 0, and is not worked out from the document.
    SimBackupInfo info{RequiredText(body, "xml"), "hvsim", SimNowText(), 0};
    OptionalText(body, "device", info.device);
    OptionalInt(body, "count", info.count);
    ctx.addressBooks.SetBackup(user, info);
    return Ok();
}

} // namespace hvsim
