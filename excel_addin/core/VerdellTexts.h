// The add-in's own texts and names.
#pragma once

inline constexpr const char kDialManyNumbersText[] =
    "여러 번호로 전화걸기를 할 수 없습니다.\n\n한 개 전화번호만 선택해 주세요.";
inline constexpr const char kTooManyNumbersText[] =
    "엑셀에서 가져올 수 있는 전화번호는 최대 2만개까지 입니다.\n\n2만개에 대해서 전화번호 추가를 시도합니다.";
// %s is the product title.
inline constexpr const char kLoginFirstFormat[] = "'%s' 프로그램을 로그인한 후에 이용 해 주십시오.";

// The cell-menu entries: message recipients first, then dialling.
inline constexpr const char kSendMessageCaption[] = "HV 누리벨 Plus - 문자전송";
inline constexpr const char kMakeCallCaption[] = "HV 누리벨 Plus - 전화걸기";

// Where the installer keeps the program folder (HKEY_CURRENT_USER).
inline constexpr const char kInstallKeyPath[] = "Software\\Halvick\\Install";
inline constexpr const char kInstallPathValue[] = "InstallPath";
