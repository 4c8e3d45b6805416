/*
 * Measures message texts in CP949 bytes and derives from that the kind, the counter and status
 * texts, the cut to a limit and the text finally sent. Counting and limiting work on the LF form,
 * so a line break costs one byte whatever the edit box holds. CutTextByBytes does the cutting for
 * both signatures and messages. Apart from MessageKindTracker, which remembers the previous kind,
 * the functions keep no state.
 */
#include "sms_text_rules.h"

#include "cp949.h"
#include "text_util.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Format(const char* format, int a, int b = 0)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

int ByteCount(std::string_view text) { return static_cast<int>(Cp949ByteLength(text)); }

}  // namespace

const char* MessageKindText(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Sms: return "SMS";
    case MessageKind::Lms: return "LMS";
    case MessageKind::Mms: return "MMS";
    }
    return "SMS";
}

RgbColour MessageKindColour(MessageKind kind)
{
    return kind == MessageKind::Sms ? RgbColour{24, 117, 222} : RgbColour{228, 44, 0};
}

std::string TrimTrailingSpace(std::string_view text)
{
    size_t end = text.size();
    while (end > 0) {
        const char c = text[end - 1];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') break;
        --end;
    }
    return std::string(text.substr(0, end));
}

int CutTextByBytes(int start, std::string_view source, std::string& result, int budget)
{
    // Only whole characters of the first 4000 bytes take part, so a character
    // straddling the 4000th byte is not half-read.
    const std::string considered = Cp949Cut(source, kCutSourceMaxBytes);
    const int length = ByteCount(considered);
    // An empty source has length 0, so even start 0 returns -1 there; callers must handle that
    // case.
    if (start < 0 || start >= length) return -1;
    // A start inside a double-byte character begins after that character.
    std::string before = Cp949Cut(considered, static_cast<size_t>(start));
    // With two double-byte characters and start 1, the cut to 1 byte gives nothing; cutting again
    // at 2 takes the first character whole, so copying begins at byte 2.
    if (ByteCount(before) < start) before = Cp949Cut(considered, static_cast<size_t>(start) + 1);
    const int from = ByteCount(before);
    // The budget runs from the requested start, not from the moved one: start 1 with budget 3 ends
    // at 4, so only the 2 bytes from position 2 are copied and 4 is returned.
    const int end = std::min(start + std::max(budget, 0), length);
    result = Cp949Cut(std::string_view(considered).substr(before.size()), static_cast<size_t>(std::max(end - from, 0)));
    return from + ByteCount(result);
}

MessageKind KindOf(int countedLength, int pictureCount)
{
    if (pictureCount > 0) return MessageKind::Mms;
    return countedLength <= kSmsMaxBytes ? MessageKind::Sms : MessageKind::Lms;
}

MessageCount CountMessage(std::string_view text, std::string_view signature, bool signatureChosen,
                          int pictureCount, int recipientRows)
{
    MessageCount count;
    count.messageBytes = ByteCount(LfLineBreaks(text));
    // A signature adds nothing to an empty message. The extra 1 is the line break that
    // BuildSendText puts before it: 75 bytes with a 5-byte signature count 81, which makes the
    // message Lms.
    if (count.messageBytes > 0 && signatureChosen) {
        const std::string trimmed = TrimTrailingSpace(signature);
        if (!trimmed.empty()) count.signatureBytes = ByteCount(trimmed) + 1;
    }
    count.counted = count.messageBytes + count.signatureBytes;
    count.kind = KindOf(count.counted, pictureCount);

    if (count.kind == MessageKind::Sms)
        count.counterText = Format("%d/%d", count.counted, kSmsMaxBytes);
    else
        count.counterText = Format("%d/%d", count.counted, kLongMaxBytes);

    // Pictures are tested first, so an MMS without text still shows its recipient rows; a text
    // kind with nothing counted shows zero whatever the list holds.
    if (count.kind == MessageKind::Mms)
        count.statusText = Format("MMS 총 %d 건", recipientRows);
    else if (count.counted <= 0)
        count.statusText = "총 0 건";
    else if (count.kind == MessageKind::Sms)
        count.statusText = Format("단문 총 %d 건", recipientRows);
    else
        count.statusText = Format("장문 총 %d 건", recipientRows);
    return count;
}

std::string BuildSendText(std::string_view text, std::string_view signature, bool signatureChosen)
{
    std::string joined = TrimTrailingSpace(text);
    if (signatureChosen) {
        const std::string trimmed = TrimTrailingSpace(signature);
        if (!trimmed.empty()) joined += "\r\n" + trimmed;
    }
    // Turns the CR LF just added into a single LF as well, which matches the one byte CountMessage
    // reckons for it.
    return LfLineBreaks(joined);
}

MessageKind ReservedKind(std::string_view sendText)
{
    return ByteCount(sendText) <= kSmsMaxBytes ? MessageKind::Sms : MessageKind::Lms;
}

std::string CutSignatureEntry(std::string_view signature)
{
    std::string cut;
    if (CutTextByBytes(0, signature, cut, kSignatureMaxBytes) < 0) return {};
    return cut;
}

LimitedText LimitMessageText(std::string_view editText, int signatureBytes)
{
    LimitedText out;
    out.text.reserve(editText.size());
    for (const char c : editText)
        if (c != '\x1E') out.text += c;

    const std::string lf = LfLineBreaks(out.text);
    if (ByteCount(lf) + signatureBytes <= kLongMaxBytes) return out;

    std::string kept;
    // The signature's share is taken off first: with 30 signature bytes the message keeps at most
    // 1970. A share above 2000 makes the budget negative, which CutTextByBytes treats as 0.
    if (CutTextByBytes(0, lf, kept, kLongMaxBytes - signatureBytes) < 0) kept.clear();
    out.text = CrLfLineBreaks(kept);
    out.cut = true;
    return out;
}

bool SignatureExceedsLimit(int messageBytes, std::string_view signature)
{
    const std::string trimmed = TrimTrailingSpace(signature);
    if (messageBytes <= 0 || trimmed.empty()) return false;
    // Uses the same extra byte as CountMessage: 1990 message bytes take a 9-byte signature (2000)
    // but not a 10-byte one (2001).
    return messageBytes + ByteCount(trimmed) + 1 > kLongMaxBytes;
}

bool MessageKindTracker::Update(MessageKind kind)
{
    // Only a direct step from Sms to Lms gives notice. A new tracker holds an empty string, so its
    // first count is silent, and so is a change from Mms to Lms.
    const bool notice = m_strMsgType == "SMS" && kind == MessageKind::Lms;
    m_strMsgType = MessageKindText(kind);
    return notice;
}

std::string LengthLimitNotice()
{
    return Format("최대 %d byte 까지만 입력이 가능합니다.", kLongMaxBytes);
}

std::string SignatureTooLongText()
{
    return Format("서명이 추가될 경우 한 번에 보낼수 있는 장문크기(%d Byte)를 초과합니다.\n\n"
                  "따라서, 서명선택을 취소시킵니다.",
                  kLongMaxBytes);
}
