// Environment values of an account (GetEnv), the address-book feature bits
// and the control's module path. AUTH/SEQNO and AUTH/NAME come from the
// account itself; every other section/key pair is a stored value.
#pragma once

#include "CppSQLite3.h"

#include <optional>
#include <string>

namespace hvsim {

class MethodTable;

// What GetEnv answers for a section/key pair the account has no value for.
inline constexpr const char *kEnvNoValue = "(null)";

class EnvStore {
public:
    explicit EnvStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    void DeleteAll();

    // Section and key compare exactly (case matters).
    std::optional<std::string> Get(const std::string &account, const std::string &section, const std::string &key);
    void Set(const std::string &account, const std::string &section, const std::string &key, const std::string &value);

private:
    CppSQLite3DB &m_db;
};

// GetEnv (83), GetAddressbookAuth (87), GetModulePath (17).
void RegisterEnvironmentMethods(MethodTable &table);

} // namespace hvsim
