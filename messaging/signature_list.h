// The signature list of the compose panel: the entries from the control's
// "CONF"/"SMS_SIGN" value and the kept choice. No wx here.
#pragma once

#include <string>
#include <vector>

inline constexpr const char *kSignatureGroup = "SMSTAILMSG";
inline constexpr const char *kSignatureIndexName = "LastIdx";
inline constexpr const char *kSignaturePrompt = "서명을 선택하세요.";
inline constexpr const char *kSignatureNone = "서명 선택 않음";
inline constexpr const char *kNoSignatureText =
    "현재 선택할 수 있는 서명(꼬릿말)이 등록되어 있지 않습니다.\n\n'설정' -> '문자설정' -> 'SMS 설정' 화면에 "
    "자주 사용하는 서명을 등록하면, 이 곳에 등록한 서명이 나타납니다.";

// The prompt followed by the signatures, each cut to 80 bytes.
std::vector<std::string> SignatureEntries(const std::string &strEnvValue);
// The kept index when it names an entry, else 0.
int SignatureIndex(int nStored, int nEntries);
