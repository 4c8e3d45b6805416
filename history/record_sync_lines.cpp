/*
 * Sends the requests one after another through the given callback; a failed line is noted under
 * the number the user knows and does not stop the rest.
 */
#include "record_sync_lines.h"

#include "text_util.h"

std::string SyncAllRecordLines(const std::vector<RecordSyncLine> &lines, const SyncRecordDataFn &sync)
{
    std::string failed;
    for (const RecordSyncLine &line : lines) {
        if (sync(line.strHVPhone) < 0)
            failed += (failed.empty() ? "" : ", ") + FormatPhoneNumber(line.strUserPhone);
    }
    std::string text = "레코딩 동기화를 완료하였습니다.";
    if (!failed.empty())
        text += "\n\n동기화를 실패한 회선이 있습니다.\n" + failed;
    return text;
}

std::string RecordSyncRequestNumber(const std::string &strListed, const std::vector<RecordSyncLine> &lines)
{
    for (const RecordSyncLine &line : lines) {
        if (line.strUserPhone == strListed)
            return line.strHVPhone.empty() ? strListed : line.strHVPhone;
    }
    return strListed;
}
