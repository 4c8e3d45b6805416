// The address-book trees: a book (or one group of it) with its groups nested
// by parent and each group's entries, in name order.
//
// A book is read with one query for its groups and one for its entries, and
// the tree is put together in memory, so the cost does not grow with the
// number of groups. Group links come from stored data and may be broken: a
// group that is its own ancestor (through a loop of parent links, or a stored
// group numbered 0, the root's own number) would make a walk that follows
// them endless. Such a group is left out, with everything below it, and the
// builder reports DBRET_FAILED.
#include "CQDBManager.h"
#include "CQDBManager_AddressRows.h"
#include "sql_like.h"

#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using address_rows::kAddressColumns;

namespace {

const std::string kBookGroups = std::string("SELECT ") + address_rows::kGroupColumns +
                                " FROM AddressGroup WHERE szUserID = ? AND nAgType = ? "
                                "ORDER BY szAgName ASC, nAgNo ASC";
// Group by group, each group's entries in name order: the order of an index,
// so that no row waits for the whole book to be sorted.
const std::string kBookEntries = std::string("SELECT ") + kAddressColumns +
                                 " FROM Address WHERE szUserID = ? AND nAgType = ? "
                                 "ORDER BY nAgNo ASC, szArName ASC, nArNo ASC";

using EntryVector = std::vector<std::unique_ptr<CAddressTbData>>;

// One book as read from the tables.
struct Book {
    std::vector<CAddressGroupTbData> groups;                    // in name order
    std::unordered_map<int64_t, size_t> groupByNumber;          // number -> index in groups
    std::unordered_map<int64_t, std::vector<size_t>> children;  // parent number -> child indexes, name order
    std::unordered_map<int64_t, EntryVector> entriesByGroup;    // group number -> entries, name order
    int result = DBRET_OK;                                      // DBRET_SQL_ERROR when a read failed
    size_t entryCount = 0;
};

enum class Entries { None, All, Matching };

Book ReadBook(CQDBManager& db, const char* where, int nAgType, Entries entries, const std::string& strSearch)
{
    Book book;
    const int groupsRead =
        address_rows::ReadRows(db, where, kBookGroups, {db.GetUserID(), nAgType}, [&](const CppSQLite3Query& q) {
            CAddressGroupTbData group;
            address_rows::ReadGroupRow(q, db.GetUserID(), nAgType, group);
            book.groups.push_back(std::move(group));
        });
    if (groupsRead != DBRET_OK) {
        // Half a group list could leave children without their parents.
        book.groups.clear();
        book.result = groupsRead;
    }
    for (size_t i = 0; i < book.groups.size(); ++i) {
        book.groupByNumber.emplace(book.groups[i].m_llAgNo, i);
        book.children[book.groups[i].m_llAgParentNo].push_back(i);
    }

    if (entries == Entries::None)
        return book;
    DbParams params{db.GetUserID(), nAgType};
    std::string sql = kBookEntries;
    if (entries == Entries::Matching)
        sql = address_rows::MatchingEntries(db, " AND nAgType = ?2", strSearch, params);
    const int entriesRead = address_rows::ReadRows(db, where, sql, params, [&](const CppSQLite3Query& q) {
        auto entry = std::make_unique<CAddressTbData>();
        address_rows::ReadAddressRow(q, db.GetUserID(), *entry);
        book.entriesByGroup[entry->m_llAgNo].push_back(std::move(entry));
        ++book.entryCount;
    });
    if (entriesRead != DBRET_OK)
        book.result = entriesRead;
    return book;
}

void LogLoop(CQDBManager& db, const char* where, const CAddressGroupTbData& group)
{
    db.WriteLog("%s ERROR. group is its own ancestor (loop in the parent links); left out of the tree with "
                "everything below it. nAgType=%d, llAgNo=%lld, llAgParentNo=%lld, strAgName=%s",
                where, group.m_nAgType, static_cast<long long>(group.m_llAgNo),
                static_cast<long long>(group.m_llAgParentNo), group.m_strAgName.c_str());
}

// Every group of the book whose parent links lead back to itself, also those
// that no walk from the root reaches; one line per group of a loop. True
// when any.
bool ReportLoops(CQDBManager& db, const char* where, const Book& book)
{
    enum : char { kNew, kOnWalk, kDone };
    std::vector<char> state(book.groups.size(), kNew);
    bool found = false;
    std::vector<size_t> walk;
    for (size_t start = 0; start < book.groups.size(); ++start) {
        walk.clear();
        size_t at = start;
        bool more = true;
        while (more && state[at] == kNew) {
            state[at] = kOnWalk;
            walk.push_back(at);
            const auto parent = book.groupByNumber.find(book.groups[at].m_llAgParentNo);
            more = parent != book.groupByNumber.end();
            if (more)
                at = parent->second;
        }
        if (more && state[at] == kOnWalk) {
            found = true;
            // Every group of the loop: the walk from where it closes.
            bool inLoop = false;
            for (size_t i : walk) {
                inLoop = inLoop || i == at;
                if (inLoop)
                    LogLoop(db, where, book.groups[i]);
            }
        }
        for (size_t i : walk)
            state[i] = kDone;
    }
    return found;
}

// A group reached by the walk: its index in book.groups and the position of
// its parent in the walk (-1: the group the walk started from).
struct Step {
    size_t group;
    long parent;
};

// Every group below the start, parents before children and siblings in name
// order. A group met a second time closes a loop: it is not followed again.
std::vector<Step> WalkDown(CQDBManager& db, const char* where, const Book& book, int64_t startNo, bool logLoops,
                           bool& loopFound)
{
    std::vector<Step> steps;
    std::unordered_set<int64_t> seen{startNo};
    struct Pending {
        int64_t number;
        long position;
    };
    std::vector<Pending> pending{{startNo, -1}};
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        const auto kids = book.children.find(at.number);
        if (kids == book.children.end())
            continue;
        const size_t firstNew = steps.size();
        for (size_t index : kids->second) {
            const CAddressGroupTbData& child = book.groups[index];
            if (!seen.insert(child.m_llAgNo).second) {
                loopFound = true;
                if (logLoops)
                    LogLoop(db, where, child);
                continue;
            }
            steps.push_back({index, at.position});
        }
        for (size_t i = steps.size(); i > firstNew; --i)
            pending.push_back({book.groups[steps[i - 1].group].m_llAgNo, static_cast<long>(i - 1)});
    }
    return steps;
}

std::unique_ptr<CAddressTbDataList> TakeEntries(Book& book, int64_t groupNo)
{
    auto list = std::make_unique<CAddressTbDataList>();
    const auto found = book.entriesByGroup.find(groupNo);
    if (found != book.entriesByGroup.end())
        for (auto& entry : found->second)
            list->m_listData.push_back(std::move(entry));
    return list;
}

CAddressGroupTbData RootGroup(int nAgType, const std::string& strRootName)
{
    CAddressGroupTbData root;
    root.m_nAgType = nAgType;
    root.m_strAgName = strRootName;
    return root;
}

int BuildTree(CQDBManager& db, const char* where, const CAddressGroupTbData& start, CAddressbookTreeInfo& node,
              bool bGroupsOnly, bool wholeBook)
{
    const auto began = std::chrono::steady_clock::now();
    Book book = ReadBook(db, where, start.m_nAgType, bGroupsOnly ? Entries::None : Entries::All, "");
    bool loopFound = wholeBook && ReportLoops(db, where, book);
    const std::vector<Step> steps = WalkDown(db, where, book, start.m_llAgNo, !wholeBook, loopFound);

    node.m_pGroup = std::make_unique<CAddressGroupTbData>(start);
    if (!bGroupsOnly)
        node.m_pAddressList = TakeEntries(book, start.m_llAgNo);
    std::vector<CAddressbookTreeInfo*> built;
    built.reserve(steps.size());
    for (const Step& step : steps) {
        const CAddressGroupTbData& group = book.groups[step.group];
        auto child = std::make_unique<CAddressbookTreeInfo>();
        child->m_pGroup = std::make_unique<CAddressGroupTbData>(group);
        if (!bGroupsOnly)
            child->m_pAddressList = TakeEntries(book, group.m_llAgNo);
        built.push_back(child.get());
        CAddressbookTreeInfo& parent = step.parent < 0 ? node : *built[step.parent];
        parent.m_listChild.push_back(std::move(child));
    }
    db.WriteLog("%s nAgType=%d, llAgNo=%lld, nGroupCount=%zu, nAddressCount=%zu, 경과시간(밀리초)=%03d", where,
                start.m_nAgType, static_cast<long long>(start.m_llAgNo), steps.size(), book.entryCount,
                address_rows::ElapsedMs(began));
    if (book.result != DBRET_OK)
        return book.result;
    return loopFound ? DBRET_FAILED : DBRET_OK;
}

int BuildSearchTree(CQDBManager& db, const char* where, const CAddressGroupTbData& start, const std::string& strSearch,
                    CAddressbookTreeInfo& node, bool wholeBook)
{
    Book book = ReadBook(db, where, start.m_nAgType, Entries::Matching, strSearch);
    bool loopFound = wholeBook && ReportLoops(db, where, book);
    const std::vector<Step> steps = WalkDown(db, where, book, start.m_llAgNo, !wholeBook, loopFound);

    // A group stays when it or a group below it holds a match. Children come
    // after their parents in the walk, so one backward pass settles it.
    auto holdsMatch = [&](int64_t groupNo) {
        const auto found = book.entriesByGroup.find(groupNo);
        return found != book.entriesByGroup.end() && !found->second.empty();
    };
    std::vector<char> keep(steps.size(), 0);
    bool startKeeps = holdsMatch(start.m_llAgNo);
    for (size_t i = steps.size(); i-- > 0;) {
        if (!keep[i] && holdsMatch(book.groups[steps[i].group].m_llAgNo))
            keep[i] = 1;
        if (!keep[i])
            continue;
        if (steps[i].parent < 0)
            startKeeps = true;
        else
            keep[steps[i].parent] = 1;
    }

    const bool startHasEntries = holdsMatch(start.m_llAgNo);
    const bool startHasChildren = book.children.count(start.m_llAgNo) > 0;
    node.m_pGroup = std::make_unique<CAddressGroupTbData>(start);
    node.m_pAddressList = TakeEntries(book, start.m_llAgNo);
    std::vector<CAddressbookTreeInfo*> built(steps.size(), nullptr);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!keep[i])
            continue;
        const CAddressGroupTbData& group = book.groups[steps[i].group];
        auto child = std::make_unique<CAddressbookTreeInfo>();
        child->m_pGroup = std::make_unique<CAddressGroupTbData>(group);
        child->m_pGroup->m_nExpandFlag = 1;
        child->m_pAddressList = TakeEntries(book, group.m_llAgNo);
        built[i] = child.get();
        CAddressbookTreeInfo& parent = steps[i].parent < 0 ? node : *built[steps[i].parent];
        parent.m_listChild.push_back(std::move(child));
    }

    if (book.result != DBRET_OK)
        return book.result;
    if (loopFound)
        return DBRET_FAILED;
    if (!startHasEntries && !startHasChildren)
        return DBRET_NO_ROW;
    return startKeeps ? DBRET_OK : DBRET_EMPTY_TREE;
}

}  // namespace

int CQDBManager::Addressbook_GetRoot(int nAgType, const std::string& strRootName, CAddressbookTreeInfo* pRoot,
                                     bool bGroupsOnly)
{
    static const char kWhere[] = "CQDBManager::Addressbook_GetRoot()";
    if (!pRoot) {
        WriteLog("%s ERROR. no node to fill.", kWhere);
        return DBRET_FAILED;
    }
    return BuildTree(*this, kWhere, RootGroup(nAgType, strRootName), *pRoot, bGroupsOnly, true);
}

int CQDBManager::Addressbook_GetSubTree(const CAddressGroupTbData* pGroup, CAddressbookTreeInfo* pNode,
                                        bool bGroupsOnly)
{
    static const char kWhere[] = "CQDBManager::Addressbook_GetSubTree()";
    if (!pGroup || !pNode) {
        WriteLog("%s ERROR. no group or no node to fill.", kWhere);
        return DBRET_FAILED;
    }
    return BuildTree(*this, kWhere, *pGroup, *pNode, bGroupsOnly, false);
}

int CQDBManager::Addressbook_GetRoot_BySearch(int nAgType, const std::string& strSearch, const std::string& strRootName,
                                              CAddressbookTreeInfo* pRoot)
{
    static const char kWhere[] = "CQDBManager::Addressbook_GetRoot_BySearch()";
    if (!pRoot) {
        WriteLog("%s ERROR. no node to fill.", kWhere);
        return DBRET_FAILED;
    }
    return BuildSearchTree(*this, kWhere, RootGroup(nAgType, strRootName), strSearch, *pRoot, true);
}

int CQDBManager::Addressbook_GetSubTree_BySearch(const CAddressGroupTbData* pGroup, const std::string& strSearch,
                                                 CAddressbookTreeInfo* pNode)
{
    static const char kWhere[] = "CQDBManager::Addressbook_GetSubTree_BySearch()";
    if (!pGroup || !pNode) {
        WriteLog("%s ERROR. no group or no node to fill.", kWhere);
        return DBRET_FAILED;
    }
    return BuildSearchTree(*this, kWhere, *pGroup, strSearch, *pNode, false);
}
