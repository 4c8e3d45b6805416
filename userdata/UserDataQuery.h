// Query values of the data server's addresses: every byte outside the
// unreserved set is percent-encoded, so an identifier holding "&", "=" or a
// blank can neither add a parameter nor break the address.
#pragma once

#include <string>
#include <string_view>

std::string UserDataQueryValue(std::string_view value);
