// The personal book's backup and restore with the service: the document
// against a file written by hand, the rights bit, and restores that fail
// without touching the local book.
#include "addressbook_test_util.h"

#include "TellaneMethods.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

using TV = TellaneValue;

// The hand-written file without its indentation and line ends.
std::string Golden()
{
    // A file that cannot be opened gives an empty text, so a missing golden file shows up as a
    // failed comparison.
    std::ifstream in(std::string(SERVICE_TEST_DATA) + "/private_address_backup.xml");
    std::string line, text;
    // An empty line, or one of spaces alone, makes find_first_not_of return npos, on which substr
    // throws std::out_of_range: the hand-written file must hold no blank line.
    while (std::getline(in, line))
        text += line.substr(line.find_first_not_of(' '));
    return text;
}

// The tests work on the personal book, type 1. They script the service's answers on m_fake, start
// a backup or restore through m_ab, and play the user's answer by calling m_abUi.confirm. What was
// asked is read from m_abUi.shown, the messages from m_ui.boxes.
class AddressBackup : public AddressbookTest {
protected:
    // Group 2 lies under group 1, and entries 3, 5 and 7 lie at the top, in group 1 and in group
    // 2, so the document must follow the nesting to hold them. A failed ASSERT here leaves this
    // helper, not the test that called it.
    void FillPersonalBook()
    {
        ASSERT_EQ(m_prog.db.AddressGroup_Add(Group(1, 1, 0, "회사")), 0);
        ASSERT_EQ(m_prog.db.AddressGroup_Add(Group(1, 2, 1, "팀")), 0);
        CAddressTbData a = Entry(1, 0, 3, "가나");
        a.m_strMobilePhone = "01011112222";
        a.m_strFaxPhone = "0299998888";
        a.m_strRelatedName = "소개자";
        a.m_strEMail = "a@b.kr";
        a.m_strCompany = "가나상사";
        // The ampersand and the angle brackets bring the escaping of XML into the comparison with
        // the hand-written file.
        a.m_strMemo = "메모 & <표시>";
        a.m_nBirthdayType = 2;
        ASSERT_EQ(m_prog.db.Address_Add(a), 0);
        CAddressTbData b = Entry(1, 1, 5, "다라");
        b.m_strOfficePhone = "0212345678";
        ASSERT_EQ(m_prog.db.Address_Add(b), 0);
        ASSERT_EQ(m_prog.db.Address_Add(Entry(1, 2, 7, "마바")), 0);
    }
    int PersonalCount()
    {
        // The -1 counts the entries across the groups. A count that fails and leaves n alone reads
        // as 0, which no test expects.
        int n = 0;
        m_prog.db.Address_GetCount(1, -1, &n);
        return n;
    }
    // The restore question is built from these values: count 3, from and date give "restore 3 웹
    // 2026-12-01".
    HVDObject BackupInfo()
    {
        HVDValueData info;
        info.SetText("device", "").SetText("from", "웹").SetText("date", "2026-12-01").SetNumber("count", 3);
        return info;
    }
};

TEST_F(AddressBackup, TheDocumentIsTheHandWrittenOneAndIsSavedPrivately)
{
    FillPersonalBook();
    std::string xml;
    ASSERT_EQ(m_ab->GetXmlFromPrivateAddress(xml), 0);
    EXPECT_EQ(xml, Golden());

    const std::string saved = (DataHome() / "HV Halvick" / "BackupData" / "PrivateAddress_bak.xml").string();
    std::ifstream in(saved);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), xml);
    struct stat st {};
    ASSERT_EQ(stat(saved.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode; 0600 leaves reading and writing to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The right is the bit of value 4: an answer of 3 (binary 011) lacks it and ends in a message with
// no question asked, while 7 (111) has it and leads to the question.
TEST_F(AddressBackup, BackupNeedsTheRightAndSendsTheDocument)
{
    FillPersonalBook();
    m_fake.Script(tellane_method::GetAddressbookAuth, TV::Number(3));
    m_ab->AddMng_Address_ExportToCloud();
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "현재 이용할 수 없는 기능입니다.\n관리자에게 문의해주시기 바랍니다.");
    EXPECT_TRUE(m_abUi.shown.empty());

    m_fake.Script(tellane_method::GetAddressbookAuth, TV::Number(7));
    m_ab->AddMng_Address_ExportToCloud();
    ASSERT_EQ(m_abUi.shown, std::vector<std::string>{"backup 3 2026-12-13 10:00:00"});
    m_abUi.confirm(1);
    const auto sent = m_fake.CallsOf(tellane_method::AddressXmlImport);
    ASSERT_EQ(sent.size(), 1u);
    // std::get checks the kind of the argument as well as its value: one held as another integer
    // type throws std::bad_variant_access.
    EXPECT_EQ(std::get<int16_t>(sent[0].args[0]), 6);
    EXPECT_EQ(std::get<std::string>(sent[0].args[1]), Golden());
    EXPECT_EQ(CountOf(tellane_method::AddressRemoteBackup), 1);
    EXPECT_EQ(m_ui.boxes.back().text, "개인 주소록 백업을 완료하였습니다.");

    // A refused store names the result and the detail.
    m_fake.Script(tellane_method::AddressRemoteBackup, TV::Number(400), 401);
    // The callback of the question answered above is run a second time, so the refused store needs
    // no new question.
    m_abUi.confirm(1);
    EXPECT_EQ(m_ui.boxes.back().text, "개인 주소록 백업을 실패하였습니다.\n개인주소록은 최대 10000건까지 백업이 "
                                      "가능합니다.\n\n오류 코드: 400(401)");
    EXPECT_EQ(m_ui.boxes.back().kind, IServiceUi::MsgBoxKind::Error);
}

// The limit of the book's size is the cause only when the service refused
// the request, as it refuses a book over the limit; a service that did not
// answer, or failed for a cause of its own, is told without it.
TEST_F(AddressBackup, OnlyARefusedStoreBlamesTheSizeOfTheBook)
{
    FillPersonalBook();
    const std::string limit = "개인 주소록 백업을 실패하였습니다.\n개인주소록은 최대 10000건까지 백업이 가능합니다.\n\n"
                              "오류 코드: ";
    const std::string plain = "개인 주소록 백업을 실패하였습니다.\n오류 코드: ";
    // The result picks the text and the detail is just printed in brackets: 400 with detail 401
    // names the limit, 401 with detail 401 does not. With the link down the two numbers of the row
    // are not used, and the message shows -1001 for both.
    struct Case {
        int result, lastResult;
        bool bLinkDown;
        std::string text;
    } const cases[] = {
        {400, 400, false, limit + "400(400)"},
        {400, 401, false, limit + "400(401)"},
        {0, 0, true, plain + "-1001(-1001)"},
        {401, 401, false, plain + "401(401)"},
        {499, 499, false, plain + "499(499)"},
        {900, 900, false, plain + "900(900)"},
        {300, 300, false, plain + "300(300)"},
    };
    for (const Case &c : cases) {
        if (c.bLinkDown)
            m_fake.ScriptLinkDown(tellane_method::AddressRemoteBackup);
        else
            m_fake.Script(tellane_method::AddressRemoteBackup, TV::Number(c.result), c.lastResult);
        // Without this the callback of the row before would still be set, and the check below
        // would pass even if this round asked nothing.
        m_abUi.confirm = nullptr;
        m_fake.Script(tellane_method::GetAddressbookAuth, TV::Number(4));
        m_ab->AddMng_Address_ExportToCloud();
        ASSERT_TRUE(m_abUi.confirm) << c.text;
        m_abUi.confirm(1);
        ASSERT_FALSE(m_ui.boxes.empty());
        EXPECT_EQ(m_ui.boxes.back().text, c.text);
        EXPECT_EQ(m_ui.boxes.back().kind, IServiceUi::MsgBoxKind::Error) << c.text;
    }
}

// The right is granted, so it is the empty book that stops the backup.
TEST_F(AddressBackup, AnEmptyBookOffersNoBackup)
{
    m_fake.Script(tellane_method::GetAddressbookAuth, TV::Number(4));
    m_ab->AddMng_Address_ExportToCloud();
    EXPECT_EQ(m_abUi.shown, std::vector<std::string>{"backup no data"});
}

TEST_F(AddressBackup, NoBackupInfoMeansNoBackup)
{
    FillPersonalBook();
    // Result 300 and a 200 that carries no object both tell the user there is nothing to restore;
    // a failure such as 900 must not be told as a missing backup, so nothing is shown for it.
    struct Case {
        TV answer;
        int lastResult;
        std::vector<std::string> shown;
    } cases[] = {
        {TV(), 300, {"restore no data"}},
        {TV(), 200, {"restore no data"}}, // no object: nothing to restore
        {TV(), 900, {}},
    };
    for (const Case &c : cases) {
        m_abUi.shown.clear();
        m_fake.Script(tellane_method::GetAddressbookAuth, TV::Number(4));
        m_fake.Script(tellane_method::AddressRemoteBackupInfo, c.answer, c.lastResult);
        m_ab->AddMng_Address_ImportFromCloud();
        EXPECT_EQ(m_abUi.shown, c.shown);
    }
    EXPECT_EQ(PersonalCount(), 3);
}

TEST_F(AddressBackup, AFailedRestoreChangesNothing)
{
    FillPersonalBook();
    // When the request itself answers 200, the detail decides the text: 401 is faulty data, 301 a
    // missing right, and 777 stands for a detail with no text of its own.
    struct Case {
        int result, lastResult;
        const char *text;
    } cases[] = {
        {200, 401, "복원에 실패하였습니다.\n복원 데이터에 오류가 있습니다."},
        {200, 301, "복원에 실패하였습니다.\n복원 권한이 없습니다."},
        {2000, 2000, "복원에 실패하였습니다.\n로그인 되어 있지 않습니다."},
        {200, 777, "복원에 실패하였습니다.\n알 수 없는 오류가 발생했습니다."},
    };
    for (const Case &c : cases) {
        m_fake.Script(tellane_method::AddressRemoteRecover, TV::Number(c.result), c.lastResult);
        // The confirmation is called directly, so these rows need no script for the rights or the
        // backup's info.
        m_ab->OnRestoreConfirmed(1, BackupInfo());
        EXPECT_EQ(m_ui.boxes.back().text, c.text);
        EXPECT_EQ(PersonalCount(), 3);
    }
    // The service said yes but its copy could not be read: rolled back.
    m_fake.ScriptLinkDown(tellane_method::GetAddressDataList);
    m_ab->OnRestoreConfirmed(1, BackupInfo());
    EXPECT_EQ(PersonalCount(), 3);
    EXPECT_EQ(m_ui.boxes.back().text, "복원에 실패하였습니다.\n서버 연동 오류가 발생했습니다.");
    // A transaction left open would take in later writes of the program, so the rollback has to
    // end it as well as bring the three entries back.
    EXPECT_FALSE(m_prog.db.InTransaction());
}

TEST_F(AddressBackup, ARestoreReplacesThePersonalBookInOneTransaction)
{
    FillPersonalBook();
    m_fake.Script(tellane_method::GetAddressbookAuth, TV::Number(4));
    m_fake.Script(tellane_method::AddressRemoteBackupInfo, TV::Object(BackupInfo()));
    m_ab->AddMng_Address_ImportFromCloud();
    ASSERT_EQ(m_abUi.shown, std::vector<std::string>{"restore 3 웹 2026-12-01"});

    m_fake.Script(tellane_method::GetAddressDataList, TV::List({EntryItem(900, "복원됨", "0105")}));
    // The log must be on before the confirmation runs, because the search for the commit at the
    // end reads what the restore wrote to it.
    m_prog.db.SetLogEnable(true);
    m_abUi.confirm(1);
    const auto recover = m_fake.CallsOf(tellane_method::AddressRemoteRecover);
    ASSERT_EQ(recover.size(), 1u);
    // The info object the service gave goes back to it unchanged, as the second argument, to name
    // the backup to recover.
    EXPECT_EQ(std::get<HVDObject>(recover[0].args[1]), BackupInfo());
    // The three old entries are gone and the service's single entry 900 is there: the copy
    // replaces the book and is not merged into it.
    EXPECT_EQ(PersonalCount(), 1);
    EXPECT_EQ(Stored(1, 900).m_strArName, "복원됨");
    EXPECT_EQ(StoredGroup(1, 1).m_llAgNo, 0);
    EXPECT_EQ(m_ui.boxes.back().text, "개인 주소록 복원을 완료하였습니다.");
    EXPECT_EQ(m_abUi.reloads, std::vector<bool>{false});
    // The message came after the commit.
    const std::string log = m_prog.ReadLog();
    EXPECT_NE(log.find("CommitTransaction() strWhere=CHalvickDlg::OnRestoreConfirmed"), std::string::npos);
}

} // namespace
