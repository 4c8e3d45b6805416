// Where a paged list's records come from: the count of the list and one
// page of it, both read from the database when asked. The list keeps only
// the page it shows; work over every row (an export) reads the rows in turn.
#pragma once


template <class List> class IListPageSource {
public:
    virtual ~IListPageSource() = default;
    // The number of records, counted no further than nLimit: min(count,
    // nLimit); nLimit 0 or less counts them all. Negative when the
    // database could not answer.
    virtual int CountUpTo(int nLimit) = 0;
    // Appends records nFirst .. nFirst + nCount - 1 of the list's order
    // (fewer when the list is shorter); 0, or the database's error.
    virtual int ReadPage(int nFirst, int nCount, List &page) = 0;
};

// The records of a list already in memory (a result that is not a query,
// tests) as a page source; the list must outlive it.
template <class List> class CListInMemory final : public IListPageSource<List> {
public:
    explicit CListInMemory(const List &list) : m_list(list) {}

    int CountUpTo(int nLimit) override
    {
        const int n = static_cast<int>(m_list.m_listData.size());
        return nLimit > 0 && nLimit < n ? nLimit : n;
    }
    int ReadPage(int nFirst, int nCount, List &page) override
    {
        int i = 0;
        for (const auto &record : m_list.m_listData) {
            if (i >= nFirst + nCount)
                break;
            if (i++ >= nFirst)
                page.AddTail_Copy(record.get());
        }
        return 0;
    }

private:
    const List &m_list;
};
