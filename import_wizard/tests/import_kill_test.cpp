// A program killed while Step 1 writes its rows leaves the work database
// whole: as the preparation left it when the kill came inside the step's
// transaction, with every row when it came after the commit but before the
// connection folded its log into the file. Either way the next import runs.
#include "import_fixture.h"

#include "import_fields.h"
#include "import_step1.h"
#include "import_wizard_loop.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 3000;

// Kills its own process at the first box of the kind it is told to die at.
class KillingUi : public FakeImportUi {
public:
    explicit KillingUi(bool atQuestion) : m_atQuestion(atQuestion) {}
    void Inform(const std::string &text) override
    {
        if (!m_atQuestion)
            ::raise(SIGKILL);
        FakeImportUi::Inform(text);
    }
    bool Ask(const std::string &text, bool defaultYes) override
    {
        if (m_atQuestion)
            ::raise(SIGKILL);
        return FakeImportUi::Ask(text, defaultYes);
    }

private:
    bool m_atQuestion;
};

std::vector<std::string> Titles()
{
    std::vector<std::string> titles;
    for (const ImportField &f : ImportFields())
        titles.push_back(f.name);
    return titles;
}

// kRows valid rows; row `odd` (counted from 0) is the one a box is shown for:
// over-long (a box inside the transaction) or without a phone (a box inside
// it, and a question after the commit).
ImportRows Rows(int odd, bool overLong)
{
    ImportRows rows;
    for (int i = 0; i < kRows; ++i) {
        std::vector<std::string> row(kFieldCount);
        row[0] = "이름" + std::to_string(i);
        row[1] = "/그룹" + std::to_string(i % 5);
        row[2] = "010" + std::to_string(10000000 + i);
        if (i == odd) {
            if (overLong)
                row[0] = std::string(40, 'x');
            else
                row[2].clear();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

class ImportKillTest : public ImportFixture {
protected:
    // Runs the preparation and Step 1 in a child that ui kills; true when it
    // died of that kill.
    bool KilledDuringStep1(KillingUi &killer, const ImportRows &rows)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            FakeImportUi quiet;
            if (!PrepareWorkDatabase(session, quiet))
                ::_exit(2);
            const Step1Listing listing = ListRowsForStep1(rows);
            std::vector<bool> ticks(listing.size(), true);
            CImportStep1Writer writer(session, killer);
            writer.Next(Titles(), listing, ticks);
            ::_exit(3);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child)
            return false;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    void ExpectWholeAndUsable(int expectedRows)
    {
        EXPECT_EQ(Work("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        EXPECT_EQ(Work("SELECT COUNT(*), COUNT(DISTINCT nDisplaySeq) FROM Address"),
                  std::vector<std::string>{std::to_string(expectedRows) + "|" + std::to_string(expectedRows)});
        // The next import prepares and writes over whatever was left.
        FakeImportUi next;
        ASSERT_TRUE(PrepareWorkDatabase(session, next));
        const ImportRows rows = Rows(-1, false);
        const Step1Listing listing = ListRowsForStep1(rows);
        std::vector<bool> ticks(listing.size(), true);
        CImportStep1Writer writer(session, next);
        EXPECT_TRUE(writer.Next(Titles(), listing, ticks));
        EXPECT_EQ(Work("SELECT COUNT(*) FROM Address"), std::vector<std::string>{std::to_string(kRows)});
    }
};

TEST_F(ImportKillTest, AKillInsideStep1sTransactionLeavesTheTablesAsPrepared)
{
    // What an earlier import left, which the preparation empties.
    Exec(session.strImportDBPath, "INSERT INTO Address (szUserID, nAgType, nArNo) VALUES ('kim''o', 1, -1)");
    KillingUi killer(false);
    ASSERT_TRUE(KilledDuringStep1(killer, Rows(kRows / 2, true)));
    EXPECT_EQ(Work("SELECT COUNT(*) FROM AddressGroupPath WHERE nAgNo = 0"), std::vector<std::string>{"2"});
    EXPECT_EQ(Work("SELECT COUNT(*) FROM AddressGroup"), std::vector<std::string>{"0"});
    ExpectWholeAndUsable(0);
}

TEST_F(ImportKillTest, AKillAfterStep1sCommitKeepsEveryRowItWrote)
{
    KillingUi killer(true);
    ASSERT_TRUE(KilledDuringStep1(killer, Rows(kRows / 2, false)));
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::exists(session.strImportDBPath + "-wal", ec)) << "the commit is only in the log";
    // Every valid row, and the groups their paths made, although the step
    // never closed its connection.
    EXPECT_EQ(Work("SELECT COUNT(*) FROM AddressGroup WHERE nNewAgFlag = 1"), std::vector<std::string>{"5"});
    ExpectWholeAndUsable(kRows - 1);
}
