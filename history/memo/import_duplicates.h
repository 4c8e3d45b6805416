// A second import of the same file must not store again what the first one
// stored (an import cut short keeps the rows it committed). Before an import
// the memos already stored are taken as a count per key; a file row whose
// key still has a stored memo uses that memo up and is not stored again, so
// a file that holds the same memo twice still gets both.
#pragma once

#include <map>
#include <optional>
#include <string>

class CQDBManager;

class CStoredMemoKeys {
public:
    // The to-do memos of the database's user.
    static CStoredMemoKeys TodoMemos(CQDBManager &db);
    // The user's private call memos without a call (made by earlier imports
    // or on this PC).
    static CStoredMemoKeys PrivateCallMemosWithoutCall(CQDBManager &db);

    // True when a stored memo with these fields is left, and uses it up.
    // fields: the row's fields as they will be stored; strInsTime: the
    // insert time the file gives, nothing when the file gives none (the
    // memo is then known by its fields alone).
    bool TakeSame(CQDBManager &db, const std::string &fields, const std::optional<std::string> &strInsTime);
    size_t Size() const { return m_nStored; }

private:
    void Add(const std::string &fields, const std::string &strStoredTime);

    std::map<std::string, int> m_byFieldsAndTime;
    std::map<std::string, int> m_byFields;
    size_t m_nStored = 0;
};

// The fields of a call memo that tell one memo from another in a file row.
std::string CallMemoImportKey(const std::string &strPeerPhone, const std::string &strTitle, const std::string &strText);
