// The text a cell of a spreadsheet becomes, as the program has always read
// sheets (the unformatted values of the used range): a number, a date or a
// currency amount as "%1.0f" (no decimals, so 3.7 reads as 4 and a date as
// its serial day number), a text up to a NUL it may hold and without its
// trailing white space (leading white space kept), and anything else
// (empty, boolean, error) as "".
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string SheetNumberText(double value);
std::string SheetTextCell(std::string text);

// A date, a date and time or a time of day as a sheet's cell may give it
// ("2023-03-15", "2023-03-15T06:00:00", "2023-03-15 06:00:00", "06:00:00")
// as the serial number the sheet stores for it: day 1 is 1900-01-01 with the
// fictitious 1900-02-29 as day 60, or 1904-01-02 on the 1904 date system; a
// time alone is a fraction of day 0.
std::optional<double> SerialOfDateText(std::string_view text, bool b1904);
