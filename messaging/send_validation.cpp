/*
 * Decides whether a recipient list may be sent to, which phone line sends and what kind of message
 * goes out, and words the matching boxes. A caller runs CheckRecipientNumbers first and hands its
 * RecipientCheck to RecipientCheckText, which has no text for Ok. No state is kept between calls,
 * and the kinds rest on ReservedKind's byte count.
 */
#include "send_validation.h"

#include "daily_log.h"
#include "text_util.h"

RecipientCheck CheckRecipientNumbers(const std::vector<std::string> &rowNumbers)
{
    RecipientCheck check;
    for (size_t i = 0; i < rowNumbers.size(); ++i) {
        std::string digits = GetDigitsOnly(rowNumbers[i]);
        // Tested before the length, so even a short "0012" stops the whole check instead of
        // counting as one more invalid number.
        if (digits.rfind("00", 0) == 0) {
            check.outcome = RecipientCheck::Outcome::StartsWith00;
            check.nPosition = static_cast<int>(i) + 1;
            check.strDigits = digits;
            // Numbers accepted from earlier rows are dropped, so a refused check carries no
            // partial list that could be sent to.
            check.valid.clear();
            return check;
        }
        if (digits.size() < kMinRecipientDigits)
            ++check.nInvalid;
        else
            check.valid.push_back(std::move(digits));
    }
    // NoValid wins over AskInvalid: the single row "123" gives NoValid although nInvalid is 1,
    // while "123" with "010-1234-5678" gives AskInvalid with one valid number.
    if (check.valid.empty())
        check.outcome = rowNumbers.empty() ? RecipientCheck::Outcome::NoRows : RecipientCheck::Outcome::NoValid;
    else if (check.nInvalid > 0)
        check.outcome = RecipientCheck::Outcome::AskInvalid;
    return check;
}

std::string RecipientCheckText(const RecipientCheck &check)
{
    switch (check.outcome) {
    case RecipientCheck::Outcome::StartsWith00:
        return StringFormat("\"00\"으로 시작하는 전화번호로는 문자발송을 할 수 없습니다.\n"
                            "수신(상대방) 전화번호 리스트에서 제외시키십시오.\n\n%d 번째 %s 번호.",
                            check.nPosition, check.strDigits.c_str());
    case RecipientCheck::Outcome::NoRows:
        return "수신 전화번호가 없습니다.\n\n수신(상대방) 전화번호를 리스트에 추가 해 주십시오.";
    case RecipientCheck::Outcome::NoValid:
        return "유효한 수신 전화번호(8자 이상인 전화번호)가 없습니다.\n\n"
               "유효한 수신(상대방) 전화번호를 리스트에 추가 해 주십시오.";
    case RecipientCheck::Outcome::AskInvalid:
        return StringFormat("%d 개의 유효하지 않은 전화번호(전화번호 8자 미만)가 있습니다\n\n"
                            "유효하지 않은 전화번호를 제외한 %d 개에 대해서 문자발송을 하겠습니까?",
                            check.nInvalid, static_cast<int>(check.valid.size()));
    case RecipientCheck::Outcome::Ok:
        break;
    }
    return {};
}

const CUserPhone_Info_Data *SendingLine(const CUserPhone_Info_DataList &lines)
{
    // The returned pointer is borrowed from the list's entry and must not be used once that entry
    // is released.
    for (const auto &line : lines.m_listData)
        if (line->nPermitSmsSend == 1)
            return line.get();
    return nullptr;
}

MessageKind SendKind(const std::string &strSendText, int nPictures)
{
    if (nPictures > 0)
        return MessageKind::Mms;
    return ReservedKind(strSendText);
}

std::string ReserveKindChangeText(int nReserveSmsType, const std::string &strSendText)
{
    const MessageKind kind = ReservedKind(strSendText);
    // Type 1 with 81 bytes is refused, with 80 it passes. A type other than 1 or 2 is never
    // refused.
    if (nReserveSmsType == 1 && kind == MessageKind::Lms)
        return kReserveSmsToLmsText;
    if (nReserveSmsType == 2 && kind == MessageKind::Sms)
        return kReserveLmsToSmsText;
    return {};
}

std::string LogMessageText(const std::string &text)
{
    return StringFormat("(%d bytes)", static_cast<int>(text.size()));
}

std::string LogNumber(const std::string &number)
{
    return LogMask(number);
}
