/*
 * Measures a history refresh from request to stored rows. CallRefreshFloor and SmsRefreshFloor
 * each supply a method name, a deletion and a function that turns the answer into table rows.
 * Refresh fetches and parses with them, checks the number of rows and passes these to
 * StoreCheapest. ReadList walks the answer's result array and hands each item's props to the row
 * builder.
 */
#include "history_floors.h"

#include "floor_http.h"
#include "json_reader.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

namespace long_step_floors {

namespace {

// The list the refresh asks for (kind 1: all), its answer's body.
std::string FetchList(const HistoryFloorWork &work, const char *method)
{
    // A new client for each call, so the measured fetch includes setting up the handle and
    // connecting.
    CFloorHttp http(work.baseUrl, {"Content-Type: application/json", "X-Tellane-Client: " + work.clientId});
    return CallService(http, method, "[1,0," + std::to_string(work.nCount) + "]");
}

// Each listed object's props, as the answer holds them.
template <class EachProps> void ReadList(const std::string &body, EachProps eachProps)
{
    // The outer members are needed only until the result array is split, so the same object then
    // serves each item.
    JsonMembers members;
    JsonObjectMembers(body, members);
    std::vector<std::string_view> items;
    JsonArrayItems(JsonMember(members, "result"), items);
    JsonMembers props;
    for (const std::string_view item : items) {
        JsonObjectMembers(item, members);
        JsonObjectMembers(JsonMember(members, "props"), props);
        eachProps(props);
    }
}

// deletion must hold exactly one mark, which is bound to the user. As it is not empty, StoreRows
// treats the table as replaced whole, and a way that fills the index afterwards does so from the
// rows the deletion kept as well.
FloorParts Refresh(const HistoryFloorWork &work, const char *method, const std::string &deletion,
                   const std::function<FloorRows(const std::string &)> &rowsOf)
{
    // The answer moved and read twice, the lesser time of each counted: a
    // machine shared with others is seldom as quick as it can be.
    double fetch = 0, parse = 0;
    FloorRows rows;
    for (int turn = 0; turn < 2; ++turn) {
        // Emptied before the clock starts, so that freeing the first turn's rows is not counted as
        // fetching.
        rows = FloorRows();
        CLapClock clock;
        const std::string body = FetchList(work, method);
        const double fetched = clock.Lap();
        rows = rowsOf(body);
        const double parsed = clock.Lap();
        // Each part keeps its own minimum, possibly from different turns: fetches of 40 and 30 ms
        // with parses of 10 and 12 ms count as 30 and 10.
        fetch = turn == 0 ? fetched : std::min(fetch, fetched);
        parse = turn == 0 ? parsed : std::min(parse, parsed);
    }
    // An answer with fewer or more rows than asked for would give times for a different amount of
    // work, so it ends the run.
    if (static_cast<int>(rows.rows.size()) != work.nCount)
        throw std::runtime_error(std::string(method) + " answered " + std::to_string(rows.rows.size()) + " rows");
    // The program sets the history's index aside and builds it again beside
    // once the refresh has ended.
    const StoreTimes stored =
        StoreCheapest(work.preparedFile, work.scratchFolder, {{deletion, {work.user}, &rows, &work.index, true}});
    // The false keeps index_beside out of FloorSeconds. When the row-by-row way wins, index and
    // index_beside are both 0 and the triggers' work lies in store.
    return {{"fetch", fetch},
            {"parse", parse},
            {"store", stored.store},
            {"index", stored.index},
            {"index_beside", stored.indexBeside, false}};
}

} // namespace

FloorParts CallRefreshFloor(const HistoryFloorWork &work)
{
    // The recorded calls stay, as the refresh keeps them.
    return Refresh(
        work, "GetCallList",
        "DELETE FROM CallLog WHERE szUserID = ? AND (bIsRecordFile != 1 AND LENGTH(szCallIdForRecord) < 1)",
        [&work](const std::string &body) {
            // The values pushed below are matched to these columns by position alone, so a column
            // added or moved here needs the same change there.
            FloorRows rows{"CallLog",
                           {"szUserID", "nCallLogNo", "nCallDirect", "dtCallTime", "szCallerPhone", "szCalleePhone",
                            "nCallResult", "nCallKind", "nAgType", "nArNo", "szPeerName", "nCallMemoNo", "nRecordUsed",
                            "nRecordFlag", "szCallIdForRecord", "bIsRecordFile", "nAiRecord", "nAiMemo"},
                           {}};
            rows.rows.reserve(static_cast<size_t>(work.nCount));
            ReadList(body, [&](const JsonMembers &p) {
                // Kinds 2 and 5 are stored with direction 1, each other kind with 2; the kind
                // itself is stored too, in nCallKind.
                const int64_t kind = JsonNumber(JsonMember(p, "Kind"));
                rows.rows.push_back({work.user, JsonNumber(JsonMember(p, "DBID")),
                                     int64_t{kind == 2 || kind == 5 ? 1 : 2}, JsonText(JsonMember(p, "Date")),
                                     JsonText(JsonMember(p, "Caller")), JsonText(JsonMember(p, "Callee")),
                                     JsonNumber(JsonMember(p, "Result")), kind, int64_t{0}, int64_t{0},
                                     JsonText(JsonMember(p, "CallerInfoName")), int64_t{0}, int64_t{0},
                                     JsonNumber(JsonMember(p, "Record")), std::string(), int64_t{0},
                                     JsonNumber(JsonMember(p, "AiRecord")), JsonNumber(JsonMember(p, "AiMemo"))});
            });
            return rows;
        });
}

FloorParts SmsRefreshFloor(const HistoryFloorWork &work)
{
    // Unlike the call log's deletion, this one spares none of the user's rows.
    return Refresh(work, "GetSmsList", "DELETE FROM SmsLog WHERE szUserID = ?", [&work](const std::string &body) {
        FloorRows rows{"SmsLog",
                       {"szUserID", "nSmsLogNo", "nSmsDirect", "dtSmsTime", "szCallerPhone", "szCalleePhone",
                        "szReplyPhone", "nSmsType", "szMessage", "nSmsResult", "nSmsKind", "nAgType", "nArNo",
                        "szPeerName", "nReserveGroupNo", "dtReserveTime"},
                       {}};
        rows.rows.reserve(static_cast<size_t>(work.nCount));
        ReadList(body, [&](const JsonMembers &p) {
            const int64_t kind = JsonNumber(JsonMember(p, "Kind"));
            std::string date = JsonText(JsonMember(p, "Date"));
            std::string reserve = JsonText(JsonMember(p, "Reserve"));
            // A message without a reserve time gets its own date there. This must come before the
            // row is built, because date is moved from in that step.
            if (reserve.empty())
                reserve = date;
            // Here kind 6 also gives direction 1, beside 2 and 5. The order again follows the
            // column list above, with fixed zeros and empty texts for the columns not taken from
            // the answer.
            rows.rows.push_back({work.user, JsonNumber(JsonMember(p, "DBID")),
                                 int64_t{kind == 2 || kind == 5 || kind == 6 ? 1 : 2}, std::move(date),
                                 JsonText(JsonMember(p, "Caller")), JsonText(JsonMember(p, "Callee")), std::string(),
                                 JsonNumber(JsonMember(p, "Type")), JsonText(JsonMember(p, "Message")),
                                 JsonNumber(JsonMember(p, "Status")), kind, int64_t{0}, int64_t{0}, std::string(),
                                 JsonNumber(JsonMember(p, "Group")), std::move(reserve)});
        });
        return rows;
    });
}

} // namespace long_step_floors
