// A whole book sent again stores the same rows whichever road its check
// takes: the service's book counted as it answers the request (the road
// the program takes), or counted only once the stream is quiet (the road
// it took before, and still takes when the first count fails). Each road
// runs over generated streams that hold every kind of event: groups nested
// and renamed, moved and deleted, an add of a present group or entry,
// entries with every field, empty ones, Korean and other texts up to their
// limits, modifies of present and absent entries, deletes of present and
// absent ones, in batches of every size. Both must store the rows the
// stored tables' own rules make of the stream.
#include "addressbook_test_util.h"

#include "AddressbookRecords.h"
#include "HVDTypes.h"
#include "TellaneMethods.h"
#include "TellaneResult.h"
#include "text_util.h"

#include <map>
#include <random>
#include <vector>

namespace {

using TV = TellaneValue;

constexpr int kBook = 2;
constexpr int kModeAdd = 0;
constexpr int kModeModify = 1;
constexpr int kModeDelete = 2;

// One event of the stream: a group's or an entry's.
struct StreamEvent {
    bool bGroup = false;
    int nMode = kModeAdd;
    // A group's: name, parent, number. An entry's: the 21 texts.
    std::string texts[21];
};

// The rows a stream makes by the stored tables' rules, applied in the order
// of a batch of the timer (the adds of groups, their modifies, their
// deletes, then the same of the entries): an add of a present row is
// refused, a modify of an absent one adds it, a delete of an absent one does
// nothing; a modified entry keeps when it was first added.
struct BookModel {
    std::map<int64_t, CAddressGroupTbData> groups;
    std::map<int64_t, CAddressTbData> entries;

    void ApplyBatch(const std::vector<StreamEvent> &batch, const std::string &user, const std::string &now)
    {
        for (const bool bGroup : {true, false})
            for (const int nMode : {kModeAdd, kModeModify, kModeDelete})
                for (const StreamEvent &e : batch)
                    if (e.bGroup == bGroup && e.nMode == nMode)
                        bGroup ? ApplyGroup(e, user, now) : ApplyEntry(e, user, now);
    }

    void ApplyGroup(const StreamEvent &e, const std::string &user, const std::string &now)
    {
        const int64_t no = std::stoll(e.texts[2]);
        if (e.nMode == kModeDelete) {
            groups.erase(no);
            return;
        }
        const auto found = groups.find(no);
        if (found != groups.end()) {
            if (e.nMode == kModeModify) {
                found->second.m_llAgParentNo = std::stoll(e.texts[1]);
                found->second.m_strAgName = e.texts[0];
                found->second.m_strModTime = now;
            }
            return;
        }
        CAddressGroupTbData g;
        g.m_strUserID = user;
        g.m_nAgType = kBook;
        g.m_llAgNo = no;
        g.m_llAgParentNo = std::stoll(e.texts[1]);
        g.m_strAgName = e.texts[0];
        g.m_strInsTime = g.m_strModTime = now;
        groups.emplace(no, g);
    }

    void ApplyEntry(const StreamEvent &e, const std::string &user, const std::string &now)
    {
        const int64_t no = std::stoll(e.texts[1]);
        if (e.nMode == kModeDelete) {
            entries.erase(no);
            return;
        }
        CAddressTbData r;
        r.m_strUserID = user;
        r.m_nAgType = kBook;
        r.m_llAgNo = std::stoll(e.texts[0]);
        r.m_llArNo = no;
        std::string *fields[] = {&r.m_strArName,   &r.m_strMobilePhone, &r.m_strOfficePhone, &r.m_strHomePhone,
                                 &r.m_strFaxPhone, &r.m_strCompany,     &r.m_strTeam,        &r.m_strTitle,
                                 &r.m_strBusiness, &r.m_strZipCode,     &r.m_strAddress,     &r.m_strEMail,
                                 &r.m_strMemo,     &r.m_strBirthday};
        for (std::size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = e.texts[2 + i];
        r.m_nBirthdayType = e.texts[16].empty() ? 0 : std::stoi(e.texts[16]);
        r.m_strRelatedName = e.texts[17];
        r.m_strHowKnow = e.texts[18];
        r.m_strRecommender = e.texts[19];
        r.m_strFavority = e.texts[20];
        r.m_nPhonePriority =
            GetValidPhonePriority(0, r.m_strMobilePhone, r.m_strOfficePhone, r.m_strHomePhone, r.m_strFaxPhone);
        r.m_strInsTime = r.m_strModTime = now;
        const auto found = entries.find(no);
        if (found == entries.end()) {
            entries.emplace(no, r);
        } else if (e.nMode == kModeModify) {
            r.m_strInsTime = found->second.m_strInsTime;
            found->second = r;
        }
    }
};

// Texts of every kind a field may hold.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : m_random(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::string Text(std::size_t nLimit)
    {
        static const std::string kKorean[] = {"가", "나", "다", "라", "마", "한", "글", "주", "소", "록"};
        std::string text;
        switch (Below(6)) {
        case 0:
            return text;
        case 1:
            return "abc" + std::to_string(Below(1000));
        case 2:
            for (int i = Below(10) + 1; i > 0; --i)
                text += kKorean[Below(10)];
            return text;
        case 3:
            // At the limit, in Korean (three bytes a letter).
            while (text.size() + 3 <= nLimit)
                text += kKorean[Below(10)];
            return text;
        case 4:
            return "따옴표\" 역슬래시\\ 줄\n바꿈\t탭 😀 <태그> & 'x'";
        default:
            return std::string(nLimit, static_cast<char>('a' + Below(26)));
        }
    }
    std::string Phone() { return Below(3) == 0 ? std::string() : "010" + std::to_string(10000000 + Below(8999999)); }

private:
    std::mt19937 m_random;
};

// A stream of a book: groups (some nested, some renamed or moved, some
// added and deleted again), entries added, modified and deleted, in
// batches of every size.
std::vector<std::vector<StreamEvent>> MakeStream(unsigned seed, int nEntries)
{
    TextMaker make(seed);
    std::vector<StreamEvent> events;
    std::vector<int64_t> kept = {0};
    const auto group = [&](int nMode, int64_t no, int64_t parent, const std::string &name) {
        StreamEvent e;
        e.bGroup = true;
        e.nMode = nMode;
        e.texts[0] = name;
        e.texts[1] = std::to_string(parent);
        e.texts[2] = std::to_string(no);
        events.push_back(e);
    };
    for (int64_t no = 1; no <= 12; ++no) {
        group(kModeAdd, no, kept[make.Below(static_cast<int>(kept.size()))], make.Text(100) + "그룹");
        kept.push_back(no);
    }
    const auto entry = [&](int nMode, int64_t no) {
        StreamEvent e;
        e.nMode = nMode;
        e.texts[0] = std::to_string(kept[make.Below(static_cast<int>(kept.size()))]);
        e.texts[1] = std::to_string(no);
        const std::size_t limits[] = {30, 0, 0, 0, 0, 100, 100, 50, 100, 6, 100, 100, 256, 8};
        for (std::size_t i = 0; i < std::size(limits); ++i)
            e.texts[2 + i] = limits[i] == 0 ? make.Phone() : make.Text(limits[i]);
        e.texts[16] = make.Below(4) == 0 ? std::string() : std::to_string(make.Below(3));
        e.texts[17] = make.Text(50);
        e.texts[18] = make.Text(256);
        e.texts[19] = make.Text(100);
        e.texts[20] = make.Text(256);
        events.push_back(e);
    };
    for (int64_t no = 1000; no < 1000 + nEntries; ++no) {
        entry(kModeAdd, no);
        switch (make.Below(10)) {
        case 0:
            entry(kModeModify, no);
            break;
        case 1:
            entry(kModeDelete, no);
            break;
        case 2:
            entry(kModeAdd, no); // refused: the first stays
            break;
        case 3:
            entry(kModeModify, no + 100000); // absent: added
            break;
        case 4:
            entry(kModeDelete, no + 200000); // absent: nothing
            break;
        default:
            break;
        }
    }
    // Groups renamed and moved under the top, a group added twice, groups
    // that come and go again with nothing in them.
    group(kModeModify, 3, 0, "바뀐 이름");
    group(kModeAdd, 4, 0, "두 번째 추가");
    group(kModeModify, 50, 2, "없던 그룹"); // absent: added
    group(kModeAdd, 60, 0, "지울 그룹");
    group(kModeDelete, 60, 0, "");
    group(kModeDelete, 70, 0, ""); // absent: nothing
    std::vector<std::vector<StreamEvent>> batches;
    for (std::size_t at = 0; at < events.size();) {
        const std::size_t n = std::min<std::size_t>(events.size() - at, 1 + make.Below(80));
        batches.emplace_back(events.begin() + static_cast<std::ptrdiff_t>(at),
                             events.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return batches;
}

class RedownloadRoads : public AddressbookTest {
protected:
    // The stored book the copy replaces (none of its rows comes back, so no
    // setting of the user's is put back onto the copy).
    void StoreOldBook()
    {
        ASSERT_EQ(m_prog.db.Address_DelAll(kBook), 0);
        ASSERT_EQ(m_prog.db.AddressGroup_DelAll(kBook), 0);
        ASSERT_EQ(m_prog.db.AddressGroup_Add(Group(kBook, 900, 0, "옛그룹")), 0);
        ASSERT_EQ(m_prog.db.AddressGroup_Add(Group(kBook, 901, 900, "없어질 그룹")), 0);
        ASSERT_EQ(m_prog.db.Address_Add(Entry(kBook, 0, 99, "없어진항목")), 0);
        ASSERT_EQ(m_prog.db.Address_Add(Entry(kBook, 900, 5, "옛 이름")), 0);
    }

    // The service's answers when its book is counted, in the order the
    // count walks it: a level's entries, then its groups, each group's
    // level after it.
    void ScriptServiceCount(const BookModel &model, int64_t llAgNo = 0)
    {
        std::vector<HVDObject> entries;
        for (const auto &[no, e] : model.entries)
            if (e.m_llAgNo == llAgNo)
                entries.push_back(EntryItem(no, e.m_strArName));
        m_fake.Script(tellane_method::GetAddressDataList, entries.empty() ? TV() : TV::List(std::move(entries)));
        std::vector<HVDObject> groups;
        std::vector<int64_t> children;
        for (const auto &[no, g] : model.groups)
            if (g.m_llAgParentNo == llAgNo) {
                groups.push_back(GroupItem(no, llAgNo, g.m_strAgName));
                children.push_back(no);
            }
        m_fake.Script(tellane_method::GetAddressGroupList, groups.empty() ? TV() : TV::List(std::move(groups)));
        for (const int64_t child : children)
            ScriptServiceCount(model, child);
    }

    void ExpectStored(const BookModel &model)
    {
        int nEntries = -1;
        int nGroups = -1;
        ASSERT_EQ(m_prog.db.Address_GetCount(kBook, -1, &nEntries), 0);
        ASSERT_EQ(m_prog.db.AddressGroup_GetCount(kBook, -1, &nGroups), 0);
        EXPECT_EQ(static_cast<std::size_t>(nEntries), model.entries.size());
        EXPECT_EQ(static_cast<std::size_t>(nGroups), model.groups.size());
        // Every row carries the clock's one time, as the table keeps it.
        const std::string storedNow = Stored(kBook, model.entries.begin()->first).m_strInsTime;
        EXPECT_EQ(storedNow.rfind("2026-12-13 10:00:00", 0), 0u) << storedNow;
        int nDiffering = 0;
        for (auto [no, e] : model.entries) {
            e.m_strInsTime = e.m_strModTime = storedNow;
            if (Stored(kBook, no) == e)
                continue;
            if (++nDiffering <= 3)
                ADD_FAILURE() << "entry " << no << " stored as " << Stored(kBook, no).GetLogText() << " for "
                              << e.GetLogText();
        }
        EXPECT_EQ(nDiffering, 0);
        for (const auto &[no, g] : model.groups) {
            const CAddressGroupTbData stored = StoredGroup(kBook, no);
            EXPECT_TRUE(stored.m_llAgParentNo == g.m_llAgParentNo && stored.m_strAgName == g.m_strAgName &&
                        stored.m_nExpandFlag == g.m_nExpandFlag && stored.m_strUserID == g.m_strUserID &&
                        stored.m_strInsTime == storedNow && stored.m_strModTime == storedNow)
                << "group " << no << ": " << stored.m_strAgName << " under " << stored.m_llAgParentNo;
        }
    }
};

TEST_F(RedownloadRoads, BothRoadsOfTheCheckStoreTheRowsOfTheStream)
{
    const std::string now = AbEnv().nowText();
    struct Case {
        const char *name;
        // The count made as the service answers the request fails: the
        // stream is checked by a count once it is quiet.
        bool bCountedWhenQuiet;
    } cases[] = {{"counted at the request", false}, {"counted once the stream is quiet", true}};
    for (const unsigned seed : {1u, 2u, 3u}) {
        const auto batches = MakeStream(seed, 400);
        BookModel model;
        for (const auto &batch : batches)
            model.ApplyBatch(batch, m_ui.userId, now);
        ASSERT_GT(model.entries.size(), 300u);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", stream " + std::to_string(seed));
            m_fake.ClearCalls();
            StoreOldBook();
            if (c.bCountedWhenQuiet)
                m_fake.ScriptFailure(tellane_method::GetAddressDataList, kTellaneErrBadReply);
            ScriptServiceCount(model);
            ASSERT_EQ(m_ab->Tellane_ReSyncAddress(kBook, false), 0);
            for (const auto &batch : batches) {
                for (const StreamEvent &e : batch) {
                    if (e.bGroup)
                        m_ab->Sync().OnEvent_Tellane_SyncAddressGroup(e.nMode, kBook, e.texts[0], e.texts[1],
                                                                      e.texts[2]);
                    else
                        m_ab->Sync().OnEvent_Tellane_SyncAddressData(e.nMode, kBook, e.texts);
                }
                m_ab->Sync().OnTimer_SyncAddressbook();
            }
            for (int i = 0; i < 3 && m_ab->Sync().Redownload().Active(); ++i)
                m_ab->Sync().OnTimer_SyncAddressbook();
            ASSERT_FALSE(m_ab->Sync().Redownload().Active());
            EXPECT_TRUE(m_ui.boxes.empty());
            ExpectStored(model);
        }
    }
}

} // namespace
