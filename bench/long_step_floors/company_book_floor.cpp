/*
 * Times the re-download of one address book in three laps: gathering its events, counting it
 * through the service's lists, and replacing the stored rows. The polls run until one brings no
 * events, and each asks only for what follows the highest sequence number seen so far. The
 * gathered rows serve only to compare counts; the rows written are those handed in with the work.
 * A mismatch throws before the replacement starts, so times are returned only for a complete book.
 */
#include "company_book_floor.h"

#include "floor_http.h"
#include "json_reader.h"

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace long_step_floors {

namespace {

Json::Value ReadJson(const std::string &body)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(body.data(), body.data() + body.size(), &value, &errors))
        throw std::runtime_error("an answer that does not read: " + errors);
    return value;
}

// How many times a word stands in a text.
size_t Occurrences(std::string_view text, std::string_view word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

// The fields of each event gathered, as the program gathers them aside.
struct Gathered {
    std::vector<std::vector<std::string>> groups;
    std::vector<std::vector<std::string>> entries;
};

// Takes the events of one poll's answer; false when it held none.
bool Gather(const std::string &body, int nAgType, int64_t &llLastSeq, Gathered &gathered)
{
    JsonMembers members;
    JsonObjectMembers(body, members);
    std::vector<std::string_view> events, args;
    JsonArrayItems(JsonMember(members, "events"), events);
    for (const std::string_view event : events) {
        JsonObjectMembers(event, members);
        // Taken before the event is filtered, so that events of other names or books also move the
        // position on; otherwise the next poll would ask for them again and the loop might not
        // end. The maximum keeps the position from going back if events come out of order.
        llLastSeq = std::max<int64_t>(llLastSeq, JsonNumber(JsonMember(members, "seq")));
        const std::string_view name = JsonMember(members, "name");
        // The member is compared as raw JSON text, which is why the quotes belong to the names.
        std::vector<std::vector<std::string>> *into = name == "\"SyncAddressData\""    ? &gathered.entries
                                                      : name == "\"SyncAddressGroup\"" ? &gathered.groups
                                                                                       : nullptr;
        if (!into)
            continue;
        JsonArrayItems(JsonMember(members, "args"), args);
        // The second argument is the book's kind. The size is tested first because args[1] must
        // exist.
        if (args.size() < 2 || JsonNumber(args[1]) != nAgType)
            continue;
        std::vector<std::string> fields;
        fields.reserve(args.size());
        for (const std::string_view arg : args)
            fields.push_back(JsonText(arg));
        into->push_back(std::move(fields));
    }
    // True even when all the events were skipped: only an answer without events ends the polling,
    // not one without rows for this book.
    return !events.empty();
}

} // namespace

FloorParts CompanyBookRedownloadFloor(const CompanyBookFloorWork &work)
{
    CFloorHttp http(work.baseUrl, {"Content-Type: application/json", "X-Tellane-Client: " + work.clientId});
    const std::string kind = std::to_string(work.nAgType);
    CLapClock clock;
    const Json::Value asked = ReadJson(CallService(http, "ReSyncAddress", "[" + kind + "]"));
    // The service's 200: the book's events are queued.
    if (asked["result"].asInt() != 200)
        throw std::runtime_error("the book was not sent again: " + asked["result"].toStyledString());
    Gathered gathered;
    int64_t llLastSeq = 0;
    // The loop body is empty because Gather does the work in the condition and moves llLastSeq,
    // from which the next request is built.
    while (Gather(http.Get("/tellane/events?after=" + std::to_string(llLastSeq) + "&wait=0"), work.nAgType, llLastSeq,
                  gathered)) {
    }
    const double events = clock.Lap();
    // The service's count: the groups of the book, and the entries of each
    // group and of its top.
    size_t nGroups = 0, nEntries = 0;
    // Groups still to be visited, beginning with the top, "0". Each group found is pushed and
    // later asked for its own entries and subgroups, so nesting of any depth is walked without
    // recursion. With groups 5 and 6 under the top, 6 is taken first, then whatever lies under it,
    // then 5.
    std::vector<std::string> parents{"0"};
    while (!parents.empty()) {
        const std::string parent = parents.back();
        parents.pop_back();
        // Entries are counted by their quoted type name in the unparsed answer, which spares
        // building a JSON tree for them. The groups do need parsing, as their numbers lead the
        // walk on.
        nEntries += Occurrences(CallService(http, "GetAddressDataList", "[" + kind + ",\"" + parent + "\"]"),
                                "\"HVDAddressData\"");
        const Json::Value groups =
            ReadJson(CallService(http, "GetAddressGroupList", "[" + kind + ",\"" + parent + "\"]"));
        for (const Json::Value &group : groups["result"]) {
            parents.push_back(group["props"]["ag_seqno"].asString());
            ++nGroups;
        }
    }
    const double count = clock.Lap();
    // Checked after the lap is taken, so the comparison is in neither time.
    if (nEntries != gathered.entries.size() || nGroups != gathered.groups.size())
        throw std::runtime_error("gathered " + std::to_string(gathered.entries.size()) + " entries and " +
                                 std::to_string(gathered.groups.size()) + " groups of the service's " +
                                 std::to_string(nEntries) + " and " + std::to_string(nGroups));
    // The replacement writes the program's rows, so their number has to match the download for the
    // laps to describe the same book.
    if (gathered.entries.size() != work.entries.rows.size())
        throw std::runtime_error("gathered " + std::to_string(gathered.entries.size()) +
                                 " entries, the program stored " + std::to_string(work.entries.rows.size()));
    // The user is bound as a parameter while the kind, an integer turned to text, is part of the
    // statement. Both conditions keep other users' rows and other books out of the deletion.
    const std::string deleteGroups = "DELETE FROM AddressGroup WHERE szUserID = ? AND nAgType = " + kind;
    const std::string deleteEntries = "DELETE FROM Address WHERE szUserID = ? AND nAgType = " + kind;
    const StoreTimes stored = StoreCheapest(work.preparedFile, work.scratchFolder,
                                            {{deleteGroups, {work.user}, &work.groups, nullptr},
                                             {deleteEntries, {work.user}, &work.entries, &work.index}});
    return {{"events", events}, {"count", count}, {"replacement", stored.Seconds()}};
}

} // namespace long_step_floors
