// What the preview page receives: the text as the recipient's phone shows
// it and the pictures, as one JSON object for the page's WI_SetContent.
#pragma once

#include <string>
#include <vector>

inline constexpr char kWebSenderPrefix[] = "[Web발신]\r\n";

// Mode 1 puts "[Web발신]" on its own line above the text; mode 2 leaves it.
std::string MmsPreviewText(const std::string &strText, int nMode);

// {"msg","info":0,"direct":0,"hasmms","caller":"","callee":"","time":"","mms":[...]}
// with every backslash of a picture path turned into "/".
std::string BuildPreviewContentJson(const std::string &strText, bool bHasMms, const std::vector<std::string> &pictures);
