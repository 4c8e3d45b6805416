// The program killed while it registers an address-book import: the next
// start learns which import was cut and how many groups and entries it
// kept, and an import that ends leaves nothing to tell.
#include "addressbook_test_util.h"

#include "CImportInProgress.h"
#include "CppSQLite3.h"

#include <chrono>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One import is built in memory and handed over as lists of pointers. The kill test runs it in a
// forked child while the parent watches the database file; the other test runs it to its end in
// this process.
class AddressImportKill : public AddressbookTest {
protected:
    // Personal groups and their entries: what the user's file held.
    void MakeImport(int nGroups, int nEntries)
    {
        for (int g = 1; g <= nGroups; ++g)
            m_groups.push_back(Group(1, 900000 + g, 0, "가져온 그룹 " + std::to_string(g)));
        // The entries go round the groups: with 80 groups, entries 0 and 80 both land in 900001
        // and entry 79 in 900080, 25 in each for 2000. nGroups must not be 0 when there are
        // entries.
        for (int e = 0; e < nEntries; ++e)
            m_entries.push_back(Entry(1, 900000 + 1 + e % nGroups, 0, "가져온 연락처 " + std::to_string(e)));
        for (auto &g : m_groups)
            m_groupList.push_back(&g);
        for (auto &e : m_entries)
            m_entryList.push_back(&e);
    }
    // The stored groups, read between the writer's commits.
    static int GroupsIn(CppSQLite3DB &db, int &nLast)
    {
        // The watcher does not wait for a lock, so a read that meets the writer's commit may
        // throw. The last count then stands and the next poll tries again.
        try {
            CppSQLite3Query q = db.execQuery("SELECT COUNT(*) FROM AddressGroup");
            nLast = q.eof() ? nLast : q.getIntField(0);
        } catch (const CppSQLite3Exception &) {
        }
        return nLast;
    }

    // The pointer lists below point into these two, so they must live, unchanged, until the import
    // has returned.
    std::list<CAddressGroupTbData> m_groups;
    std::list<CAddressTbData> m_entries;
    CAddressbookService::GroupList m_groupList;
    CAddressbookService::EntryList m_entryList, m_noOverwrites;
};

TEST_F(AddressImportKill, TheNextStartNamesTheCutImportAndWhatItKept)
{
    MakeImport(80, 2000);
    // The child registers with the real pace between groups, so the kill
    // comes while the groups are still being made.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves by _exit, so it runs neither the rest of the test nor the fixture's
    // teardown, which belong to the parent.
    if (pid == 0) {
        CAddressbookService::Environment env = AbEnv();
        env.timing.nowMs = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
        env.timing.sleepMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        CAddressbookService facade(m_fake, m_ui, m_prog.db, m_prog.log, env);
        int nPrivate = 0, nPublic = 0;
        facade.Import_Addressbook_FromFile("/home/user/내 주소록.csv", m_groupList, m_entryList, m_noOverwrites,
                                           &nPrivate, &nPublic);
        ::_exit(0);
    }
    CppSQLite3DB watcher;
    watcher.open(m_prog.folder + "Halvick.dat");
    watcher.setBusyTimeout(0);
    int nSeen = 0;
    int status = 0;
    bool bExited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Three stored groups show that the import is well under way with most of the 80 still to
    // come. The deadline keeps a stuck child from hanging the test.
    while (GroupsIn(watcher, nSeen) < 3 && std::chrono::steady_clock::now() < deadline) {
        // A child that has ended is reaped here, and its pid may then belong to another process:
        // bExited keeps the kill below from using it.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            bExited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // SIGKILL cannot be caught, so the child gets no chance to tidy up its record. The waiting
    // waitpid makes sure it is gone before the database is read.
    if (!bExited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(!bExited && WIFSIGNALED(status)) << "the import was not cut; groups seen " << nSeen;

    // The rows are counted afresh because the child may have stored more groups between the last
    // poll and the kill; nSeen may be too low.
    int nGroups = 0, nEntries = 0;
    m_prog.db.GetCount_ByQuery("SELECT COUNT(*) FROM AddressGroup WHERE szUserID = ?", {m_ui.userId}, &nGroups);
    m_prog.db.GetCount_ByQuery("SELECT COUNT(*) FROM Address WHERE szUserID = ?", {m_ui.userId}, &nEntries);
    ASSERT_GE(nGroups, 3);
    ASSERT_LT(nGroups, 80);
    // Entries are stored after the groups, so a cut among the groups keeps none.
    EXPECT_EQ(nEntries, 0);

    const std::optional<InterruptedImport> cut = CImportInProgress::Take(m_prog.db);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->kind, ImportKind::Addressbook);
    // Just the file name is kept of the path given to the import.
    EXPECT_EQ(cut->strFileName, "내 주소록.csv");
    EXPECT_EQ(cut->total.nGroups, 80);
    EXPECT_EQ(cut->total.nRows, 2000);
    EXPECT_EQ(cut->kept.nGroups, nGroups);
    EXPECT_EQ(cut->kept.nRows, 0);
    const std::string message = InterruptedImportMessage(*cut);
    EXPECT_NE(message.find("주소록 가져오기가 끝나지 않았습니다"), std::string::npos) << message;
    EXPECT_NE(message.find("그룹 " + std::to_string(nGroups) + " 개 (전체 80 개 중), 연락처 0 건 (전체 2000 건 중)"),
              std::string::npos)
        << message;
    EXPECT_FALSE(CImportInProgress::Take(m_prog.db).has_value()) << "told once";
}

TEST_F(AddressImportKill, AnImportThatEndsLeavesNothingToTell)
{
    // Groups count in the returned number too: 2 groups and 3 entries make 5.
    MakeImport(2, 3);
    int nPrivate = 0, nPublic = 0;
    EXPECT_EQ(m_ab->Import_Addressbook_FromFile("a.csv", m_groupList, m_entryList, m_noOverwrites, &nPrivate,
                                                &nPublic),
              5);
    EXPECT_FALSE(CImportInProgress::Take(m_prog.db).has_value());
}

} // namespace
