#include "call_peer_key.h"

namespace CallPeerKey {

namespace {

// SQLite has no function that reverses a text: the key is the concatenation
// of the last kChars characters one by one, last first (substr gives ""
// before the number's first character).
std::string Reversed(const std::string &value)
{
    std::string key = "lower(";
    for (int i = 1; i <= kChars; ++i) {
        if (i > 1)
            key += " || ";
        key += "substr(" + value + ", -" + std::to_string(i) + ", 1)";
    }
    return key + ")";
}

} // namespace

std::string OfRow()
{
    return Reversed("CASE nCallDirect WHEN 1 THEN szCalleePhone WHEN 2 THEN szCallerPhone END");
}

std::string CreateIndexStatement()
{
    return "CREATE INDEX IF NOT EXISTS user_index_CallLog_3 ON CallLog (szUserID, " + OfRow() +
           ", dtCallTime, nCallLogNo)";
}

std::string SameKeyCondition(const std::string &placeholder)
{
    return "(" + OfRow() + " = " + Reversed(placeholder) + ")";
}

std::string LongerKeyCondition(const std::string &placeholder)
{
    // The keys that begin with the ending's key and go on lie above it and
    // below it followed by the byte 0xFF, which no UTF-8 text holds.
    const std::string ending = Reversed(placeholder);
    return "(" + OfRow() + " > " + ending + " AND " + OfRow() + " < (" + ending + " || x'ff'))";
}

} // namespace CallPeerKey
