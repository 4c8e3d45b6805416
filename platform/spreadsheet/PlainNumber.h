// A number from a sheet as the text a user reads in the cell: integers
// without ".0" and long numbers (phone numbers, account codes) without an
// exponent.
#pragma once

#include <string>

std::string PlainNumber(double value);
