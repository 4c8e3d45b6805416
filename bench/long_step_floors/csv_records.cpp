/*
 * One forward pass over the text. Each turn of the outer loop reads one field, a quoted part first
 * and then plain characters; a comma moves it into the current record, and a line feed closes that
 * record.
 */
#include "csv_records.h"

#include <cstring>

namespace long_step_floors {

std::vector<std::vector<std::string>> SplitCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        if (*p == '"') {
            // A quoted field: up to its closing quote, doubled quotes one.
            ++p;
            for (;;) {
                const char *quote = static_cast<const char *>(std::memchr(p, '"', static_cast<size_t>(end - p)));
                if (!quote) {
                    field.append(p, end);
                    p = end;
                    break;
                }
                field.append(p, quote);
                p = quote + 1;
                // Two quotes in a row stand for one, so "a""b" gives a"b; a lone quote ends the
                // quoted part.
                if (p < end && *p == '"') {
                    field += '"';
                    ++p;
                    continue;
                }
                break;
            }
        }
        // Text right after a closing quote joins the same field: "a"b gives ab.
        const char *stop = p;
        while (stop < end && *stop != ',' && *stop != '\n')
            ++stop;
        field.append(p, stop);
        p = stop;
        if (p < end && *p == ',') {
            fields.push_back(std::move(field));
            field.clear();
            ++p;
            continue;
        }
        // An empty line, with or without its carriage return, becomes a record of one empty field.
        if (!field.empty() && field.back() == '\r')
            field.pop_back();
        fields.push_back(std::move(field));
        field.clear();
        records.push_back(std::move(fields));
        fields.clear();
        if (p < end)
            ++p;
    }
    return records;
}

} // namespace long_step_floors
