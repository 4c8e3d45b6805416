// The address-book import stores its groups and entries one by one, each in
// a commit of its own (an import cut short keeps what it stored, see
// addressbook_import_kill_test), but the commits do not each wait for the
// disk: 2,000 entries added or overwritten flush it a handful of times, not
// once an entry.
#include "addressbook_test_util.h"

#include "PacedSyncs.h"
#include "WriteFaultVfs.h"

#include <chrono>
#include <memory>

namespace {

class AddressImportFlushes : public AddressbookTest {
protected:
    void TearDown() override { m_prog.db.CloseDB(); }
};

TEST_F(AddressImportFlushes, AnImportWaitsForTheDiskAFewTimesAndNotForEachEntry)
{
    constexpr int kEntries = 2000;
    for (const bool bOverwrite : {false, true}) {
        SCOPED_TRACE(bOverwrite ? "overwrites" : "adds");
        // The file in the program's journal mode, through a layer that
        // counts the syncs.
        m_prog.db.CloseDB();
        test_support::WriteFaultVfs disk(m_prog.folder);
        ASSERT_TRUE(disk.Registered());
        struct CloseFirst {
            CQDBManager &db;
            ~CloseFirst() { db.CloseDB(); }
        } const closeFirst{m_prog.db};
        std::string error;
        ASSERT_TRUE(m_prog.db.OpenDB(m_prog.folder, "Halvick.dat", error)) << error;
        m_prog.db.SetUserID(m_ui.userId);
        std::string mode;
        ASSERT_EQ(m_prog.db.GetText_ByQuery("PRAGMA journal_mode = WAL", {}, mode), DBRET_OK);
        ASSERT_EQ(mode, "wal");

        // Personal entries: stored without a request to the service. The
        // overwrites change the entries the adds stored.
        CAddressTbDataList entries;
        if (bOverwrite)
            ASSERT_EQ(m_prog.db.Address_GetList(1, 0, entries), DBRET_OK);
        else
            for (int i = 0; i < kEntries; ++i)
                entries.m_listData.push_back(
                    std::make_unique<CAddressTbData>(Entry(1, 0, 0, "가져온 연락처 " + std::to_string(i))));
        ASSERT_EQ(entries.m_listData.size(), static_cast<size_t>(kEntries));
        CAddressbookService::GroupList noGroups;
        CAddressbookService::EntryList list, none;
        for (auto &entry : entries.m_listData) {
            entry->m_strCompany = bOverwrite ? "덮어쓴 회사" : "";
            list.push_back(entry.get());
        }
        const int nSyncsBefore = disk.Syncs();
        const auto began = std::chrono::steady_clock::now();
        int nPrivate = 0, nPublic = 0;
        const int nDone = m_ab->Import_Addressbook_FromFile("a.csv", noGroups, bOverwrite ? none : list,
                                                            bOverwrite ? list : none, &nPrivate, &nPublic);
        const auto ran = std::chrono::steady_clock::now() - began;
        const int nSyncs = disk.Syncs() - nSyncsBefore;

        EXPECT_EQ(nDone, kEntries);
        EXPECT_EQ(Stored(1, entries.m_listData.back()->m_llArNo).m_strCompany, bOverwrite ? "덮어쓴 회사" : "");
        EXPECT_LE(nSyncs, test_support::MostPacedSyncs(ran))
            << "ran " << std::chrono::duration_cast<std::chrono::milliseconds>(ran).count() << " ms";
        int64_t nSynchronous = 0;
        ASSERT_EQ(m_prog.db.GetInt64_ByQuery("PRAGMA synchronous", {}, &nSynchronous), DBRET_OK);
        EXPECT_EQ(nSynchronous, 2);
    }
}

} // namespace
