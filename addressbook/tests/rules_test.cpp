/*
 * Checks the address book's decision functions: the menus for a tree item, the rules for typed
 * entry data, the choice of phone number to show, group names, failure codes and the reaction to a
 * backup result. Most take plain values and return a menu, message or number for the test to
 * compare. ValidateAddressInput also writes into the record it is given, so its tests look at the
 * record as well as the answer.
 */
#include "address_input_rules.h"
#include "addressbook_menu_rules.h"
#include "addressbook_text.h"
#include "backup_now_reaction.h"
#include "phone_priority.h"

#include <gtest/gtest.h>

namespace {

// Kind 1 is a group and kind 2 an entry; number 0 marks a book's root. Book types are 1 personal,
// 2 shared and 3 company. Name and mobile are filled in for groups as well.
CAddressbookTree_Item_Data Item(int nAgType, int nKind, int64_t llNo, int nPriority = 0)
{
    CAddressbookTree_Item_Data d;
    d.m_nAgType = nAgType;
    d.m_nItemKind = nKind;
    d.m_llItemNo = llNo;
    d.m_strItemName = "홍길동";
    d.m_nPhonePriority = nPriority;
    d.m_strMobilePhone = "01012345678";
    return d;
}

TEST(TreeMenu, EnablesGreysAndRetitlesByItem)
{
    struct Case {
        const char *what;
        CAddressbookTree_Item_Data item;
        int mode;
        bool noVersionServer;
        std::vector<std::pair<int, bool>> enabled; // command, enabled
        // Absent is not the same as greyed: a pair with false above still needs the command to be
        // in the menu, whereas these must not be there.
        std::vector<int> absent;
    };
    const Case cases[] = {
        {"personal root", Item(1, 1, 0), 1, false,
         {{AbCmd::kGroupAdd, true}, {AbCmd::kAddressNew, true}, {AbCmd::kPriorityHome, true},
          {AbCmd::kGroupRename, false}, {AbCmd::kGroupDel, false}, {AbCmd::kBackupNow, true}},
         {AbCmd::kReGet, AbCmd::kReSync}},
        {"personal root, no version server", Item(1, 1, 0), 1, true, {{AbCmd::kBackupNow, false}}, {}},
        {"company root", Item(3, 1, 0), 1, false,
         {{AbCmd::kGroupAdd, false}, {AbCmd::kAddressNew, false}, {AbCmd::kReGet, true}, {AbCmd::kReSync, true}},
         {AbCmd::kBackupNow}},
        {"shared group", Item(2, 1, 5), 1, false,
         {{AbCmd::kGroupDel, true}, {AbCmd::kGroupCopy, true}, {AbCmd::kReGet, false}}, {AbCmd::kBackupNow}},
        {"shared group in search mode", Item(2, 1, 5), 2, false, {{AbCmd::kGroupDel, false}}, {}},
        {"company entry", Item(3, 2, 7, 1), 1, false,
         {{AbCmd::kCall, true}, {AbCmd::kAddressView, true}, {AbCmd::kAddressDel, false}, {AbCmd::kEntryMove, false}},
         {}},
    };
    for (const Case &c : cases) {
        // The context takes the item's address, so the item must outlive it; here the case table
        // sees to that.
        AbMenuContext ctx{&c.item, c.mode, c.noVersionServer, "0212345678"};
        const auto menu = BuildTreeMenu(ctx);
        ASSERT_FALSE(menu.empty()) << c.what;
        for (const auto &[cmd, on] : c.enabled) {
            const AbMenuItem *p = FindMenuItem(menu, cmd);
            ASSERT_NE(p, nullptr) << c.what << " " << cmd;
            // A command in a greyed submenu is greyed too.
            bool shown = p->bEnabled;
            for (const auto &top : menu) {
                if (top.kind == AbMenuItem::Kind::Submenu && !top.bEnabled && FindMenuItem(top.submenu, cmd))
                    shown = false;
            }
            EXPECT_EQ(shown, on) << c.what << " " << cmd;
        }
        for (int cmd : c.absent)
            EXPECT_EQ(FindMenuItem(menu, cmd), nullptr) << c.what << " " << cmd;
    }
}

TEST(TreeMenu, TextsAndNoMenuForCompanyGroups)
{
    const auto company = Item(3, 1, 0);
    auto menu = BuildTreeMenu({&company, 1, false, ""});
    EXPECT_EQ(FindMenuItem(menu, AbCmd::kReGet)->strText, "사내주소록 새로고침");
    // A company group below the root gets no menu at all, unlike the company root just above.
    const auto companyGroup = Item(3, 1, 9);
    EXPECT_TRUE(BuildTreeMenu({&companyGroup, 1, false, ""}).empty());
    const auto entry = Item(1, 2, 4, 1);
    // The fourth value is the number to call from. It is shown with dashes, 0212345678 as
    // 02-1234-5678, and so is the entry's mobile in the SMS text.
    menu = BuildTreeMenu({&entry, 1, false, "0212345678"});
    EXPECT_EQ(FindMenuItem(menu, AbCmd::kCall)->strText, "02-1234-5678 번에서 전화걸기");
    EXPECT_EQ(FindMenuItem(menu, AbCmd::kSms)->strText, "홍길동(010-1234-5678) 님에게 문자 보내기");
    EXPECT_TRUE(BuildTreeMenu({nullptr, 1, false, ""}).empty());

    const auto root = Item(1, 1, 0);
    const auto dialog = BuildGroupDialogMenu(&root);
    ASSERT_EQ(dialog.size(), 2u);
    EXPECT_FALSE(dialog[1].bEnabled);
    EXPECT_TRUE(BuildGroupDialogMenu(&companyGroup).empty());
}

// The least that is accepted: a name and one phone number. The blanks and dashes must not cause a
// refusal.
AddressInputFields ValidFields()
{
    AddressInputFields f;
    f.strName = "  홍길동 ";
    f.strMobile = "010-1234-5678";
    return f;
}

TEST(AddressInput, ChecksRunInOrderWithTheirMessages)
{
    struct Case {
        const char *what;
        void (*change)(AddressInputFields &, CAddressTbData &);
        std::string message; // empty: accepted
    };
    const std::string k15(45, 'x');
    // Name length is counted at two bytes per Hangul syllable, so 15 syllables make 30 and pass
    // while 16 make 32 and fail. A fax does not count as the one phone number that is needed. A
    // birthday is judged by having eight digits once the dashes are gone, so month 13 passes. The
    // phone cases lie one digit outside each end of 8 to 13.
    const Case cases[] = {
        {"valid", [](AddressInputFields &, CAddressTbData &) {}, ""},
        {"no group", [](AddressInputFields &, CAddressTbData &r) { r.m_llAgNo = -1; }, "그룹은 반드시 지정되어야 합니다."},
        {"blank name", [](AddressInputFields &f, CAddressTbData &) { f.strName = "   "; }, "이름은 반드시 입력해야 합니다."},
        {"fax alone", [](AddressInputFields &f, CAddressTbData &) { f.strMobile = "", f.strFax = "0212345678"; },
         "휴대폰, 사무실 전화, 집 전화 중 1개는 반드시 입력해야 합니다."},
        {"15 syllables", [](AddressInputFields &f, CAddressTbData &) { f.strName = "가나다라마바사아자차카타파하가"; }, ""},
        {"16 syllables", [](AddressInputFields &f, CAddressTbData &) { f.strName = "가나다라마바사아자차카타파하가나"; },
         "성명은 15자(30byte)까지만 입력해야 합니다."},
        {"7 digits", [](AddressInputFields &f, CAddressTbData &) { f.strMobile = "1234567"; },
         "휴대폰 전화번호는 8자 ~ 13자 사이로 입력해야 합니다."},
        {"14 digit fax", [](AddressInputFields &f, CAddressTbData &) { f.strFax = "12345678901234"; },
         "팩스 전화번호는 8자 ~ 13자 사이로 입력해야 합니다."},
        {"e-mail 250", [](AddressInputFields &f, CAddressTbData &) { f.strEMail = std::string(250, 'a'); }, ""},
        {"e-mail 251", [](AddressInputFields &f, CAddressTbData &) { f.strEMail = std::string(251, 'a'); },
         "이메일은 125자(250byte)까지만 입력해야 합니다."},
        {"birthday dashes", [](AddressInputFields &f, CAddressTbData &) { f.strBirthday = "1990-13-20"; }, ""},
        {"birthday 6", [](AddressInputFields &f, CAddressTbData &) { f.strBirthday = "901020"; },
         "생년월일은 8자리로 입력해야 합니다. 예) 19901020 <- 1990년 10월 20일"},
        {"memo 51 syllables", [](AddressInputFields &f, CAddressTbData &) { f.strMemo = std::string(101, 'm'); },
         "인물메모는 50자(100byte)까지만 입력해야 합니다."},
        {"interests", [](AddressInputFields &f, CAddressTbData &) { f.strFavority = std::string(201, 'm'); },
         "관심사는 100자(200byte)까지만 입력해야 합니다."},
    };
    for (const Case &c : cases) {
        // Fresh fields and a fresh record keep one case's change from leaking into the next.
        AddressInputFields f = ValidFields();
        CAddressTbData r;
        c.change(f, r);
        const AddressInputCheck check = ValidateAddressInput(f, r);
        EXPECT_EQ(check.bOk, c.message.empty()) << c.what;
        EXPECT_EQ(check.strMessage, c.message) << c.what;
    }
}

TEST(AddressInput, RecordHoldsTheInputAndPreferredNumberIsSettled)
{
    AddressInputFields f = ValidFields();
    f.strOffice = "";
    f.strHome = "02-123-4567";
    f.strBirthday = "1990.10.20";
    CAddressTbData r;
    r.m_nPhonePriority = 2; // office, now cleared
    ASSERT_TRUE(ValidateAddressInput(f, r).bOk);
    EXPECT_EQ(r.m_strArName, "홍길동");
    EXPECT_EQ(r.m_strMobilePhone, "01012345678");
    EXPECT_EQ(r.m_strBirthday, "19901020");
    EXPECT_EQ(r.m_nBirthdayType, 0);
    // Office was preferred but is empty, so the choice falls to mobile, number 1, and not to the
    // home number that is also present.
    EXPECT_EQ(r.m_nPhonePriority, 1);

    f.strMobile = "123"; // refused, yet the record keeps what was typed
    EXPECT_FALSE(ValidateAddressInput(f, r).bOk);
    EXPECT_EQ(r.m_strMobilePhone, "123");
    // The typed number is compared with the stored one without its dashes: 010-1234 differs from
    // 123 and asks for a save first, while 1-2-3 is the same number and gives no message.
    EXPECT_EQ(BlockButtonMessage(1, "010-1234", "123"),
              "오류를 방지하기 위해\n수정한 주소록 내용을 저장한 뒤에 다시 시도해주십시오.");
    EXPECT_EQ(BlockButtonMessage(1, "1-2-3", "123"), "");
}

TEST(AddressInput, Titles)
{
    CAddressTbData r;
    r.m_nAgType = 1;
    EXPECT_EQ(AddressInputTitle(r), "개인주소록 추가");
    r.m_nAgType = 3;
    r.m_llArNo = 5;
    EXPECT_EQ(AddressInputTitle(r), "사내주소록 보기 (사내주소록은 수정할 수 없습니다)");
}

TEST(PhonePriority, SlotsPickTheOtherNumbers)
{
    CAddressbookTree_Item_Data d = Item(1, 2, 1, 1);
    d.m_strFaxPhone = "0299998888";
    // The phone kinds are 1 mobile, 2 office, 3 home and 4 fax. The slots list the numbers present
    // other than the preferred one, with 0 for an unused slot. With no preference, 0, all three
    // stay empty.
    EXPECT_EQ(IconSlotPhones(d), (std::array<int, 3>{4, 0, 0}));
    d.m_nPhonePriority = 4;
    EXPECT_EQ(IconSlotPhones(d), (std::array<int, 3>{1, 0, 0}));
    d.m_nPhonePriority = 0;
    EXPECT_EQ(IconSlotPhones(d), (std::array<int, 3>{0, 0, 0}));

    struct Case {
        int x, slot;
    };
    // Measured from 100, the first slot covers offsets 5 to 21, and 22 lies in a gap. The other
    // points fit slots of the same width repeated every 22: 127 to 143 and 149 to 165.
    for (const Case c : {Case{104, 0}, Case{105, 1}, Case{121, 1}, Case{122, 0}, Case{127, 2}, Case{165, 3},
                         Case{166, 0}})
        EXPECT_EQ(IconSlotAt(c.x, 100), c.slot) << c.x;

    // No home number is set, so the choice falls to mobile. Once mobile and fax are cleared too,
    // nothing is left and the result is 0.
    EXPECT_EQ(PriorityForChosen(d, 3), 1);
    d.m_strMobilePhone.clear();
    d.m_strFaxPhone.clear();
    EXPECT_EQ(PriorityForChosen(d, 3), 0);
    EXPECT_EQ(PriorityFallbackNotice(3), "집 전화번호가 없는 건은 휴대폰 > 사무실 > 팩스 순으로 표시하였습니다.");
    // 5 lies outside the four phone kinds, so the text is empty although the item has a mobile
    // number.
    EXPECT_EQ(GetPriorityPhone(Item(1, 2, 1, 5)), "");
}

TEST(GroupName, ByteLimitAndBlanks)
{
    EXPECT_EQ(CheckGroupName(std::string(30, 'a')), "");
    EXPECT_EQ(CheckGroupName(std::string(31, 'a')),
              "'" + std::string(31, 'a') + "' 그룹명은 한글 15자, 영문은 30자까지만 가능합니다.");
    EXPECT_EQ(CheckGroupName(TrimText("   ")), "그룹명을 입력 하십시오.");
    // Divided by 100, -201 gives quotient -2 and remainder -1, and -102 gives -1 and -2, as C++
    // truncates toward zero. The server is thus -2 under one rule and -1 under the other, so the
    // two must not be swapped.
    EXPECT_EQ(DetailByRemainder(-201), FailureDetail::Server);
    EXPECT_EQ(DetailByRemainder(-102), FailureDetail::Local);
    EXPECT_EQ(DetailByQuotient(-201), FailureDetail::Server);
    EXPECT_EQ(DetailByQuotient(-102), FailureDetail::Local);
}

// The view's save-to-server command: one reaction for each result the
// backup can give; its failures have shown their own boxes already.
TEST(BackupNowReaction, EachResultItsBox)
{
    using Kind = BackupNowReaction::Kind;
    struct Case {
        int nResult;
        Kind kind;
        const char *start; // how the text begins
    } cases[] = {
        {0, Kind::Inform, "서버에 저장하였습니다.\n"},
        {1, Kind::AskToConsent, "서버에 '데이터 자동 저장' 동의한 경우에만 이 메뉴를"},
        {2, Kind::Inform, "현재, 서비스 사용량 증가로 이 메뉴를"},
        {11, Kind::Inform, "데이터 변경이 없거나 이미 서버에 저장된 상태입니다."},
        {-101, Kind::Nothing, ""},
        {-201, Kind::Nothing, ""},
        {-202, Kind::Nothing, ""},
        {-203, Kind::Nothing, ""},
        {3, Kind::Nothing, ""},
    };
    for (const Case &c : cases) {
        const BackupNowReaction r = ReactToBackupNow(c.nResult);
        EXPECT_EQ(r.kind, c.kind) << c.nResult;
        // rfind at position 0 accepts a match only at the very start. An empty start matches any
        // text, so the next check makes sure that silent results carry none.
        EXPECT_EQ(r.strText.rfind(c.start, 0), 0u) << c.nResult << ": " << r.strText;
        EXPECT_EQ(r.strText.empty(), c.kind == Kind::Nothing) << c.nResult;
    }
}

} // namespace
