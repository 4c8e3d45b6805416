/*
 * Supplies the extension choices, the messages for a failed extension or forced end, and the step
 * from a list entry to its announcement identifier. The two message functions share one table of
 * result codes and differ in the heading they put before the reason.
 */
#include "call_end_choices.h"

namespace {

std::string FailureText(const char *head, int nRet, bool *pbKnown)
{
    const char *reason = nullptr;
    switch (nRet) {
    case 300:
        reason = "통화 이력이 없습니다.";
        break;
    case 301:
        reason = "권한이 없습니다.";
        break;
    case 400:
        reason = "파라미터 오류입니다.";
        break;
    case 499:
        reason = "세션 오류입니다.";
        break;
    case 500:
        reason = "네트워크 오류입니다.";
        break;
    default:
        break;
    }
    // The pointer is optional; an unlisted code leaves reason null, so the flag becomes false and
    // the general text is used.
    if (pbKnown)
        *pbKnown = reason != nullptr;
    return std::string(head) + "\n" + (reason ? reason : "알 수 없는 오류입니다.");
}

} // namespace

const std::vector<CallExtendChoice> &CallExtendChoices()
{
    static const std::vector<CallExtendChoice> choices{
        {"연장 안함(통화 자동 종료)", CallExtendRequest::None, 0},
        {"5분 연장", CallExtendRequest::Extend, 300},
        {"10분 연장", CallExtendRequest::Extend, 600},
        {"15분 연장", CallExtendRequest::Extend, 900},
        {"계속 통화(통화 자동 종료 취소)", CallExtendRequest::Cancel, 0},
    };
    return choices;
}

std::string CallExtendFailureText(int nRet, bool *pbKnown)
{
    return FailureText("통화 연장을 실패했습니다.", nRet, pbKnown);
}

std::string CallForceEndFailureText(int nRet, bool *pbKnown)
{
    return FailureText("통화 강제 종료를 실패했습니다.", nRet, pbKnown);
}

bool CallForceEndMentId(int index, const std::vector<std::string> &mentIds, std::string &mentId)
{
    // Cleared first, so a refused index never leaves the caller's earlier identifier in place.
    mentId.clear();
    if (index == 0)
        return true;
    if (index < 1 || index > static_cast<int>(mentIds.size()))
        return false;
    // Entry 0 is the default, so entry 1 reads mentIds[0]; with three identifiers the accepted
    // indexes are 0 to 3.
    mentId = mentIds[static_cast<std::size_t>(index - 1)];
    return true;
}
