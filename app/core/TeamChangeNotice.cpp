/*
 * Builds the notice from two sentences, the first with or without the user's name, and isolates
 * the service's names so that right-to-left text cannot reorder the words around them.
 */
#include "TeamChangeNotice.h"

#include "bidi_isolate.h"
#include "daily_log.h"

std::string TeamChangeNoticeText(const std::string &strUserName, const std::string &strTeamName, int64_t llTeamCode)
{
    const std::string team = IsolateDirection(strTeamName);
    // %lld needs a long long, while int64_t is a plain long on some platforms.
    const long long code = static_cast<long long>(llTeamCode);
    std::string text =
        strUserName.empty()
            ? StringFormat("관리자에 의해 사내주소록(조직도) 부서가 '%s'(부서코드 %lld)로 변경되었습니다.\n\n",
                           team.c_str(), code)
            : StringFormat("관리자에 의해 '%s'님의 사내주소록(조직도) 부서가 '%s'(부서코드 %lld)로 변경되었습니다.\n\n",
                           IsolateDirection(strUserName).c_str(), team.c_str(), code);
    text += StringFormat("이전 부서의 공유주소록은 사용할 수 없으며 변경된 부서(%s)의 공유주소록을 다시 내려받기 해야 "
                         "합니다.\n('확인' 버튼을 누르면 '공유주소록 다시 내려받기'를 진행함)",
                         team.c_str());
    return text;
}
