// A value bound to a statement parameter. Values never become SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct DbNull {};

class DbValue {
public:
    DbValue() : m_v(DbNull{}) {}
    DbValue(DbNull) : m_v(DbNull{}) {}
    DbValue(int v) : m_v(static_cast<int64_t>(v)) {}
    DbValue(long v) : m_v(static_cast<int64_t>(v)) {}
    DbValue(long long v) : m_v(static_cast<int64_t>(v)) {}
    DbValue(bool v) : m_v(static_cast<int64_t>(v ? 1 : 0)) {}
    DbValue(double v) : m_v(v) {}
    DbValue(const char* v) : m_v(std::string(v ? v : "")) {}
    DbValue(std::string v) : m_v(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<DbNull>(m_v); }
    bool isInt() const { return std::holds_alternative<int64_t>(m_v); }
    bool isText() const { return std::holds_alternative<std::string>(m_v); }
    bool isReal() const { return std::holds_alternative<double>(m_v); }
    int64_t asInt() const { return std::get<int64_t>(m_v); }
    double asReal() const { return std::get<double>(m_v); }
    const std::string& asText() const { return std::get<std::string>(m_v); }

private:
    std::variant<DbNull, int64_t, double, std::string> m_v;
};

using DbParams = std::vector<DbValue>;
