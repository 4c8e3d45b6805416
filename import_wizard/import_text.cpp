/*
 * Converts between book numbers and their shown names, cuts group paths into segments and builds a
 * group's path from its parent links. Splitting works on views into the caller's text, which must
 * outlive them; SplitGroupPath copies them into strings.
 */
#include "import_text.h"

#include "QExDBManager.h"
#include "import_log.h"

#include <set>

std::string GetAgTypeName(int nAgType)
{
    switch (nAgType) {
    case kPersonalBook: return "개인주소록";
    case kSharedBook: return "공유주소록";
    case kCompanyBook: return "사내주소록";
    default: return "";
    }
}

int AgTypeFromName(const std::string &name)
{
    if (name == GetAgTypeName(kSharedBook))
        return kSharedBook;
    if (name == GetAgTypeName(kCompanyBook))
        return kCompanyBook;
    return kPersonalBook;
}

void SplitGroupPathInto(std::string_view path, std::vector<std::string_view> &out)
{
    constexpr size_t kMaxSegments = 100;
    out.clear();
    size_t start = 0;
    while (start <= path.size() && out.size() < kMaxSegments) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Leading, doubled and trailing slashes leave empty stretches, which are dropped: "/a//b/"
        // gives a and b.
        if (end > start)
            out.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
}

std::vector<std::string> SplitGroupPath(const std::string &path)
{
    std::vector<std::string_view> views;
    SplitGroupPathInto(path, views);
    return std::vector<std::string>(views.begin(), views.end());
}

std::string GetAgPath(QExDBManager &db, int nAgType, int64_t llAgNo)
{
    if (llAgNo == 0)
        return "/";
    std::string path;
    std::set<int64_t> walked;
    int64_t current = llAgNo;
    while (true) {
        if (!walked.insert(current).second) {
            WriteLog("GetAgPath() nAgType=%d, llAgNo=%lld: parent links loop; path ends here", nAgType,
                     static_cast<long long>(llAgNo));
            break;
        }
        CAddressGroupTbData group;
        if (db.AddressGroup_Get(nAgType, current, &group) != 0)
            break;
        // The walk climbs from the group to the top, so each name goes in front: "/b" becomes
        // "/a/b".
        path = "/" + group.m_strAgName + path;
        if (group.m_llAgParentNo <= 0)
            break;
        current = group.m_llAgParentNo;
    }
    return path;
}
