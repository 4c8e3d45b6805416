// The owning list that every record list of the data layer is built on.
// Records are held by unique_ptr, so emptying or destroying a list frees its
// records; callers hand records in by copy and keep their own.
#pragma once

#include <list>
#include <memory>

template <typename T>
class CRecordList {
public:
    CRecordList() = default;
    CRecordList(const CRecordList&) = delete;
    CRecordList& operator=(const CRecordList&) = delete;
    CRecordList(CRecordList&&) = default;
    CRecordList& operator=(CRecordList&&) = default;
    ~CRecordList() = default;

    // A null source adds nothing: an empty record in a list would later be
    // written or shown as if it were a real row.
    void AddTail_Copy(const T* src)
    {
        if (src)
            m_listData.push_back(std::make_unique<T>(*src));
    }

    void RemoveAll() { m_listData.clear(); }
    int GetCount() const { return static_cast<int>(m_listData.size()); }
    bool IsEmpty() const { return m_listData.empty(); }

    std::list<std::unique_ptr<T>> m_listData;
};
