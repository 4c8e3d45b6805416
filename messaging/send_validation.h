// The checks before a message goes out, the line that sends it, the kind of
// send, and the texts of their boxes. No wx here.
#pragma once

#include "UserPhoneInfo.h"
#include "sms_text_rules.h"

#include <string>
#include <vector>

inline constexpr size_t kMinRecipientDigits = 8;

struct RecipientCheck {
    enum class Outcome {
        Ok,           // send to `valid`
        StartsWith00, // refused: position (from 1) and digits of the row
        NoRows,       // the list is empty
        NoValid,      // rows, but none of 8 digits or more
        AskInvalid,   // some rows dropped: ask before sending to `valid`
    };
    Outcome outcome = Outcome::Ok;
    std::vector<std::string> valid;
    int nInvalid = 0;
    int nPosition = 0;
    std::string strDigits;
};

// The rows' numbers reduced to digits; a number beginning with "00" stops
// the check, one of fewer than 8 digits is dropped.
RecipientCheck CheckRecipientNumbers(const std::vector<std::string> &rowNumbers);
// The box or question of a check that did not end in Ok.
std::string RecipientCheckText(const RecipientCheck &check);

inline constexpr const char *kEmptyMessageText = "보낼 문자내용을 입력하십시오.";
inline constexpr const char *kBlankMessageText =
    "보낼 문자내용을 입력하십시오.\n\n문자내용이 공백으로만 이루어진 경우 발송되지 않습니다.";
inline constexpr const char *kNoSendPermissionText =
    "문자발송에 실패했습니다.\n문자 발송 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.";
inline constexpr const char *kMmsNoReserveText = "MMS는 예약문자를\n발송할 수 없습니다.";
inline constexpr const char *kReserveSmsToLmsText =
    "SMS(단문) 예약 문자는\nLMS(장문) 예약 문자로 변경할 수 없습니다.\n\n기존 예약 문자를 취소하고 다시 보내시기 바랍니다.";
inline constexpr const char *kReserveLmsToSmsText =
    "LMS(장문) 예약 문자는\nSMS(단문) 예약 문자로 변경할 수 없습니다.\n\n기존 예약 문자를 취소하고 다시 보내시기 바랍니다.";
inline constexpr const char *kReserveEditFailedText =
    "예약 문자 수정에 실패한 이력이 있습니다.\n프로그램 재시작 후 다시 시도해주십시오.";
inline constexpr const char *kReserveEditDoneText = "예약문자수정 요청을 완료하였습니다.";

// The line that sends: the first of the user's lines, in list order, that
// may send messages; null when none may. The sender line shows this same line.
const CUserPhone_Info_Data *SendingLine(const CUserPhone_Info_DataList &lines);

// What a send goes as: pictures make it MMS, else the joined text's length.
MessageKind SendKind(const std::string &strSendText, int nPictures);

// A reserved message keeps its kind: 1 SMS, 2 LMS. The refusal text when the
// new text would change it, else empty.
std::string ReserveKindChangeText(int nReserveSmsType, const std::string &strSendText);

// Message texts and numbers never enter the log whole.
std::string LogMessageText(const std::string &text);
std::string LogNumber(const std::string &number);
