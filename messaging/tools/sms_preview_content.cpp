/*
 * Assembles the preview page's JSON by hand from a message text and picture paths. The text and
 * paths go through JsonEscape, while the remaining fields are fixed or a 0/1 flag.
 */
#include "sms_preview_content.h"

#include "json_text.h"

std::string MmsPreviewText(const std::string &strText, int nMode)
{
    return nMode == 1 ? kWebSenderPrefix + strText : strText;
}

std::string BuildPreviewContentJson(const std::string &strText, bool bHasMms, const std::vector<std::string> &pictures)
{
    std::string json = "{\"msg\":\"" + JsonEscape(strText) + "\",\"info\":0,\"direct\":0,\"hasmms\":" +
                       (bHasMms ? "1" : "0") + ",\"caller\":\"\",\"callee\":\"\",\"time\":\"\",\"mms\":[";
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::string path = pictures[i];
        // Done before escaping, so C:\a.png becomes C:/a.png and no backslash is left to be
        // doubled.
        for (char &c : path) {
            if (c == '\\')
                c = '/';
        }
        json += (i ? ",\"" : "\"") + JsonEscape(path) + "\"";
    }
    return json + "]}";
}
