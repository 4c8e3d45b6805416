// The numbers blocked on each line of an account, by kind (1 calls, 2 message
// notifications) and mode (1, 2), in the order they were added.
// GetBlockList answers a list without numbers with nothing, as the service
// does. DelBlockList answers 200 when it removed the number and 0 when the
// list did not hold it; a line that is not the account's answers 4110.
#pragma once

#include "CppSQLite3.h"

#include <json/json.h>

#include <string>

namespace hvsim {

class MethodTable;
struct SimContext;
struct HttpAnswer;

inline constexpr int kBlockLineUnknown = 4110;

class BlockListStore {
public:
    explicit BlockListStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    // False when it was listed already.
    bool Add(const std::string &account, const std::string &line, int kind, int mode, const std::string &number);
    bool Remove(const std::string &account, const std::string &line, int kind, int mode, const std::string &number);
    Json::Value Numbers(const std::string &account, const std::string &line, int kind, int mode);
    // Every entry of the account: [{line, kind, mode, number}], by line,
    // kind and mode, each list in the order it was added.
    Json::Value Entries(const std::string &account);

private:
    CppSQLite3DB &m_db;
};

// DelBlockList (116), GetBlockList (117).
void RegisterBlockListMethods(MethodTable &table);

// Admin: block-number, block-list.
HttpAnswer AdminBlockNumber(SimContext &ctx, const Json::Value &body);
HttpAnswer AdminBlockList(SimContext &ctx, const Json::Value &body);

} // namespace hvsim
