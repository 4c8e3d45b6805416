/*
 * Sends the block or unblock requests for one number over the rows and sorts the answers into
 * messages. A row makes two requests, one for calls and one for messages, through add or remove
 * depending on its check mark. A failure does not stop the rows after it, and requests already
 * made are not taken back.
 */
#include "block_save.h"

#include "daily_log.h"
#include "text_util.h"

namespace {

constexpr int kDone = 0;
// The control's "0" for a removal: the list did not hold the number.
constexpr int kNotListed = -1;
constexpr int kNoCallBlockPermission = 4110;
constexpr int16_t kKindCalls = 1;
constexpr int16_t kKindMessages = 2;
constexpr int16_t kModeWhole = 1;

std::string Trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void AddFailure(std::string &failures, const std::string &row, const char *what, int result)
{
    // Adds one line per failed request, such as "02-1234-5678 회선 통화 차단 설정을 실패했습니다.(1600)".
    failures = StringFormat("%s\n%s 회선 %s 실패했습니다.(%d)", failures.c_str(), row.c_str(), what, result);
}

} // namespace

BlockSaveReport SaveBlockRows(const std::vector<BlockRow> &rows, const std::string &number, const BlockRequestFn &add,
                              const BlockRequestFn &remove)
{
    BlockSaveReport report;
    std::string noPermissionRows;
    bool failed = false;
    for (const BlockRow &row : rows) {
        // " 02-1234-5678" is reported as "02-1234-5678" and requested as "0212345678".
        const std::string text = Trim(row.text);
        const std::string line = GetDigitsOnly(text);
        if (row.checked) {
            report.anyChecked = true;
            // Both requests are made before either result is looked at, so messages are still
            // blocked on a line that may not block calls.
            const int calls = add(kKindCalls, kModeWhole, line, number);
            const int messages = add(kKindMessages, kModeWhole, line, number);
            // A missing permission is gathered apart and does not count as a failure; the message
            // request of the same row is judged on its own below.
            if (calls == kNoCallBlockPermission)
                noPermissionRows += (noPermissionRows.empty() ? "" : ", ") + text;
            // A network error (1600) is a failure like any other.
            else if (calls != kDone) {
                failed = true;
                AddFailure(report.failureText, text, "통화 차단 설정을", calls);
            }
            if (messages != kDone) {
                failed = true;
                AddFailure(report.failureText, text, "문자 알림 차단 설정을", messages);
            }
            continue;
        }
        const int calls = remove(kKindCalls, kModeWhole, line, number);
        const int messages = remove(kKindMessages, kModeWhole, line, number);
        // Removing a number that was not listed leaves the wanted state, so -1 passes here. For a
        // checked row the same -1 is a failure.
        if (calls != kDone && calls != kNotListed) {
            failed = true;
            AddFailure(report.failureText, text, "통화 차단 해제를", calls);
        }
        if (messages != kDone && messages != kNotListed) {
            failed = true;
            AddFailure(report.failureText, text, "문자 알림 차단 해제를", messages);
        }
    }
    if (!noPermissionRows.empty())
        report.noPermissionText =
            "통화 차단 권한이 없습니다\n아래 회선은 문자 팝업 차단만 적용됩니다.\n\n차단 권한이 없는 회선 : " +
            noPermissionRows;
    if (!failed)
        report.failureText.clear();
    // One refused or failed row is enough to withhold the success text. With checked and unchecked
    // rows mixed, the text speaks of blocking.
    if (report.noPermissionText.empty() && !failed)
        report.successText = report.anyChecked ? "차단 설정 요청을 성공하였습니다." : "차단 해제 요청을 성공하였습니다.";
    return report;
}

std::string BlockListReadFailedText()
{
    return "차단 목록을 읽지 못한 회선이 있어 저장할 수 없습니다.\n(저장하면 그 회선의 차단 번호가 해제됩니다)\n\n창을 "
           "닫은 후 다시 열어 주십시오.";
}
