// The one entry of libSorrel.so, as the program finds it by name: the
// wizard's CImportAddrbook::Sorrelbook. No wizard header here, so that the
// program's side never meets the wizard's record types.
#pragma once

#include <string>
#include <vector>

class wxWindow;

inline constexpr char kSorrelLibraryFileName[] = "libSorrel.so";
inline constexpr char kSorrelEntryName[] = "SorrelImportAddrbook";

using SorrelImportAddrbookFn = int (*)(wxWindow *parent, const std::string &strUserID,
                                       const std::vector<std::vector<std::string>> &rows,
                                       const std::string &strMainDb, const std::string &strWorkDb, int nLogEnable);
