// The box shown when the administrator moved the user to another department:
// the user's and the department's names are the service's texts, isolated in
// the sentence around them.
#pragma once

#include <cstdint>
#include <string>

// "관리자에 의해 '%s'님의 사내주소록(조직도) 부서가 '%s'(부서코드 %lld)로
// 변경되었습니다." (without the user's part when the name is empty) and the
// line about downloading the new department's shared book.
std::string TeamChangeNoticeText(const std::string &strUserName, const std::string &strTeamName, int64_t llTeamCode);
