// The user's thank-you message templates (GetSmsThankList): HVDValueData
// objects with the texts "subject" and "body", in the service's order.
#pragma once

#include "CppSQLite3.h"

#include <string>
#include <vector>

namespace hvsim {

class MethodTable;

struct ThankTemplate {
    std::string subject;
    std::string body;
};

class TemplateStore {
public:
    explicit TemplateStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    void DeleteAll();
    void DeleteAccount(const std::string &account);

    std::vector<ThankTemplate> ForAccount(const std::string &account);
    void Add(const std::string &account, const ThankTemplate &t);
    // The account's templates become these, in order.
    void Replace(const std::string &account, const std::vector<ThankTemplate> &templates);

private:
    CppSQLite3DB &m_db;
};

// GetSmsThankList (120).
void RegisterTemplateMethods(MethodTable &table);

} // namespace hvsim
