// The password-change window's checks and its answers to the service's
// results. No wx here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kPwMsgRule =
    "비밀번호는 반드시 영문/숫자/특수문자 조합이어야하며, 연속된 문자 또는 숫자 및 회선번호 또는 아이디를 사용하지 "
    "않고 최소 8자리 이상이어야 합니다.";
inline constexpr std::string_view kPwMsgSameAsOld =
    "기존 비밀번호와 동일한 비밀번호는 사용할 수 없습니다. 다시 진행해 주세요.";
inline constexpr std::string_view kPwMsgConfirmMismatch = "입력된 비밀번호를 다시 한번 확인해 주세요.";
inline constexpr std::string_view kPwMsgChanged = "정상적으로 변경되었습니다.";
inline constexpr std::string_view kPwMsgOldWrong = "입력하신 기존 비밀번호가 일치하지 않습니다. 다시 진행해 주세요.";
// Followed by " (%d)" with the service's result.
inline constexpr std::string_view kPwMsgChangeFailed = "비밀번호 변경을 실패했습니다.";
inline constexpr std::string_view kPwMsgLaterFailed = "비밀번호 변경 기한 연장을 실패했습니다.";

// Results of the password requests.
inline constexpr int32_t kPwResultDone = 200;
inline constexpr int32_t kPwResultOldWrong = 300;
inline constexpr int32_t kPwResultBreaksRules = 409;

struct PwMessage {
    std::string text;
    bool bError = true; // error icon; false: information icon
    bool operator==(const PwMessage &) const = default;
};

// The checks before the request is sent, in order; nullopt when the request
// may go. identifier: the part of the login identifier before "@" ("" when
// the caller gave none).
std::optional<PwMessage> CheckPasswordChangeInput(std::string_view oldPassword, std::string_view newPassword,
                                                  std::string_view confirmation, std::string_view identifier);

struct PwRequestAnswer {
    bool bDone = false;          // the window ends with OK
    bool bLogLastResult = false; // read and log the control's last result first
    PwMessage message;
};

// Tellane_ChangePasswdRequest's result.
PwRequestAnswer AnswerPasswordChange(int32_t result);
// Tellane_ChangePasswdLater's result: done without a message on 200.
PwRequestAnswer AnswerPasswordChangeLater(int32_t result);
