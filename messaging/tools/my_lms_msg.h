// "내문자": nine message texts the user keeps for reuse. What an item's
// counter shows, when a save is refused, what a pick hands over, and where
// the texts are stored.
#pragma once

#include "message_edit_target.h"
#include "saved_messages.h"
#include "sms_text_rules.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class CQDBManager;

inline constexpr size_t kMyLmsMsgMaxBytes = 2000;
inline constexpr size_t kMyLmsMsgSmsBytes = 80;
inline constexpr char kMyLmsMsgGroup[] = "USERDATA";

// Line ends: an editor is given CR LF, the stored text keeps LF
// (LfLineBreaks, which also reads a lone CR pasted into the editor as a
// break).

struct MyLmsCount {
    std::string strText;    // the editor's text in LF form, cut to the limit
    bool bCut = false;      // the text was longer than the limit
    size_t nBytes = 0;      // of strText, a line break counting one
    bool bLms = false;
    std::string strKind;    // "SMS" / "LMS"
    std::string strCounter; // "%d/80" / "%d/2000"
};

// The counter of an item from its editor's text (CR LF or LF).
MyLmsCount CountMyLmsText(const std::string &strEditorText);

// The notice of a save refused for its length; none when it may be saved.
std::optional<std::string> MyLmsSaveRefusal(const std::string &strText);

// "MyLmsMsg_%d" of the item's index 0..8 (named 1..9).
std::string MyLmsMsgSettingName(int nIndex);

// The saved text of a picked item goes to its editor with CR LF line ends;
// nothing is handed over when the editor is gone (null). True when handed.
bool HandOverSavedText(const std::string &strSaved, IMessageEditTarget *target);

// Where the nine texts live: the settings table of the user, and the
// user-data upload that follows every save.
class IMyLmsMsgStore {
public:
    virtual ~IMyLmsMsgStore() = default;
    virtual std::array<std::string, kMyLmsMsgCount> Texts() = 0;
    // Stores the text at the index and uploads all nine; false when the
    // settings could not be written.
    virtual bool Store(int nIndex, const std::string &strText) = 0;
};

class CMyLmsMsgSettings final : public IMyLmsMsgStore {
public:
    using UploadFn = std::function<void()>;
    CMyLmsMsgSettings(CQDBManager &db, std::string strUserID, UploadFn upload)
        : m_db(db), m_strUserID(std::move(strUserID)), m_upload(std::move(upload))
    {
    }
    std::array<std::string, kMyLmsMsgCount> Texts() override;
    bool Store(int nIndex, const std::string &strText) override;

private:
    CQDBManager &m_db;
    std::string m_strUserID;
    UploadFn m_upload;
};
