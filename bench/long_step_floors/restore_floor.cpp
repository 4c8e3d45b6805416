/*
 * Times a restore in two stages. Each download is fetched, deciphered and decoded in turn, and the
 * three times are summed over all downloads; then the rows of each kind are stored by
 * StoreCheapest, each kind a part of its own. The rows stored come from the work given, not from
 * the downloads, whose decoded records are only counted.
 */
#include "restore_floor.h"

#include "backup_files.h"
#include "floor_http.h"

#include <stdexcept>

namespace long_step_floors {

FloorParts RestoreFloor(const RestoreFloorWork &work)
{
    double fetch = 0, decrypt = 0, decode = 0;
    CLapClock clock;
    // The program's request: an empty POST.
    CFloorHttp http(work.baseUrl, {"Pragma: no-cache", "Cache-Control: no-cache", "User-Agent: recvFile"});
    const std::vector<uint8_t> key = BackupKey(work.cipherIdentifier, work.llMiSeqNo);
    for (size_t i = 0; i < work.downloads.size(); ++i) {
        // Starts a new lap, so that making the key or checking the last download does not count as
        // fetching.
        clock.Lap();
        const std::string enciphered = http.Post(work.downloads[i], "");
        fetch += clock.Lap();
        const std::string plain = DecryptBackup(enciphered, key);
        decrypt += clock.Lap();
        const size_t nRecords = DecodeCsvCp949(plain).size();
        decode += clock.Lap();
        // The heading is a record too: 300 rows need at least 301. More are accepted, and a
        // download with no count given is not checked.
        if (i < work.records.size() && nRecords < work.records[i] + 1)
            throw std::runtime_error(work.downloads[i] + ": " + std::to_string(nRecords) + " records for " +
                                     std::to_string(work.records[i]) + " rows and a heading");
    }
    FloorParts parts{{"fetch", fetch}, {"decrypt", decrypt}, {"decode", decode}};
    for (const RestoredKind &kind : work.kinds) {
        std::vector<TableStore> stores;
        // The stores point into the kind's own tables and plans, which outlive the call. A table
        // without a plan at its position, or with an unnamed one, gets no text index.
        for (size_t t = 0; t < kind.tables.size(); ++t)
            stores.push_back({{}, {}, &kind.tables[t],
                              t < kind.indexes.size() && !kind.indexes[t].index.empty() ? &kind.indexes[t] : nullptr});
        parts.push_back({kind.name, StoreCheapest(work.freshFile, work.scratchFolder, stores).Seconds()});
    }
    return parts;
}

} // namespace long_step_floors
