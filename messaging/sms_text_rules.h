// How a message is measured: bytes as code page 949 counts them, the kind
// (short, long, multimedia) that the count and the pictures decide, the cut to
// a byte budget, and the texts the compose panel and the conversation window
// show for them. Texts are UTF-8; every position and length is in CP949 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kSmsMaxBytes = 80;        // 80 itself is still short
inline constexpr int kLongMaxBytes = 2000;     // the most an editor holds
inline constexpr int kCutSourceMaxBytes = 4000;
inline constexpr int kSignatureMaxBytes = 80;

enum class MessageKind { Sms, Lms, Mms };

// "SMS", "LMS" or "MMS": the texts the windows show and compare.
const char* MessageKindText(MessageKind kind);

struct RgbColour {
    uint8_t r, g, b;
    bool operator==(const RgbColour&) const = default;
};

// The kind label's text colour.
RgbColour MessageKindColour(MessageKind kind);

// Trailing spaces, tabs and line breaks removed.
std::string TrimTrailingSpace(std::string_view text);

// Copies at most `budget` bytes of `source` from byte position `start` into
// `result`, never splitting a double-byte character, and returns the byte
// position just after the last byte copied. Returns -1 and leaves `result`
// untouched when nothing lies at or after `start`. Only the first 4000 bytes
// of the source count.
int CutTextByBytes(int start, std::string_view source, std::string& result, int budget);

// The kind of a message by its counted length and its pictures.
MessageKind KindOf(int countedLength, int pictureCount);

// A count of the compose panel's or the conversation window's editor.
struct MessageCount {
    int messageBytes = 0;    // the text in LF form
    int signatureBytes = 0;  // length + 1 while the text is not empty, else 0
    int counted = 0;         // message + signature bytes
    MessageKind kind = MessageKind::Sms;
    std::string counterText;  // "%d/80" or "%d/2000"
    std::string statusText;   // the compose panel's status line
};

// `signatureChosen` is false while the signature list shows its first entry;
// `recipientRows` counts every row of the recipient list, valid or not.
MessageCount CountMessage(std::string_view text, std::string_view signature, bool signatureChosen,
                          int pictureCount, int recipientRows);

// The text that leaves the window: the text without trailing white space,
// the chosen signature after a line break, in LF form.
std::string BuildSendText(std::string_view text, std::string_view signature, bool signatureChosen);

// A reserved message keeps its kind by its length alone (it never has pictures).
MessageKind ReservedKind(std::string_view sendText);

// A signature entry as the signature list offers it.
std::string CutSignatureEntry(std::string_view signature);

// The editor's text after a change: the 0x1E characters removed and, when the
// counted length (with `signatureBytes`) exceeds 2000, cut to what fits.
struct LimitedText {
    std::string text;  // CR LF form, as the edit box holds it
    bool cut = false;
};
LimitedText LimitMessageText(std::string_view editText, int signatureBytes);

// Would choosing a signature of these bytes take the text past 2000?
bool SignatureExceedsLimit(int messageBytes, std::string_view signature);

// Per window: the kind of the previous count, only to notice the step from
// short to long.
class MessageKindTracker {
public:
    // Keeps the new kind; true when the "LMS" notice is due.
    bool Update(MessageKind kind);
    const std::string& CurrentKind() const { return m_strMsgType; }

private:
    std::string m_strMsgType;
};

// The notices of these rules, exactly as the user reads them.
inline constexpr const char* kLmsSwitchNotice = "\n               LMS로 전환되었습니다.\n";
inline constexpr int kLmsSwitchNoticeWidth = 260, kLmsSwitchNoticeHeight = 66, kLmsSwitchNoticeMs = 3000;
// "최대 %d byte 까지만 입력이 가능합니다." with 2000.
std::string LengthLimitNotice();
inline constexpr int kLengthLimitNoticeWidth = 260, kLengthLimitNoticeHeight = 37, kLengthLimitNoticeMs = 2000;
// The refusal of a signature that would exceed 2000.
std::string SignatureTooLongText();
inline constexpr const char* kSignatureCutNotice =
    "서명이 선택되어 있습니다.\n서명 길이만큼 문자의 마지막 내용 일부가 자동으로 제외됩니다.";
