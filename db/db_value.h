// A value bound to a statement parameter. Values never become SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct DbNull {};

// How the statement log shows a text value: as it is, masked as an
// identifier (LogMask), a secret as its length only, and the content of a
// message, a memo or a to-do note as its length only too (the operations'
// own log lines show no more of it).
enum class DbLogForm { Plain, Identifier, Secret, Content };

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
    static DbValue Logged(std::string v, DbLogForm form)
    {
        DbValue value(std::move(v));
        value.m_logForm = form;
        return value;
    }

    bool isNull() const { return std::holds_alternative<DbNull>(m_v); }
    bool isInt() const { return std::holds_alternative<int64_t>(m_v); }
    bool isText() const { return std::holds_alternative<std::string>(m_v); }
    bool isReal() const { return std::holds_alternative<double>(m_v); }
    int64_t asInt() const { return std::get<int64_t>(m_v); }
    double asReal() const { return std::get<double>(m_v); }
    const std::string& asText() const { return std::get<std::string>(m_v); }
    DbLogForm logForm() const { return m_logForm; }

private:
    std::variant<DbNull, int64_t, double, std::string> m_v;
    DbLogForm m_logForm = DbLogForm::Plain;
};

using DbParams = std::vector<DbValue>;

// A message's, a memo's or a note's text, shown in the statement log as its
// length only.
inline DbValue ContentText(std::string text)
{
    return DbValue::Logged(std::move(text), DbLogForm::Content);
}
