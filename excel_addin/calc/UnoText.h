// The office's string types by the short names its own code uses (the SDK
// keeps them in namespace rtl outside the office's own build).
#pragma once

#include <rtl/string.hxx>
#include <rtl/ustring.hxx>

using rtl::OString;
using rtl::OUString;
