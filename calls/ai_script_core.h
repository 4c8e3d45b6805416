// The transcript window's logic (CAIScriptDlg), without wx: which page it
// shows, what each page function receives, moving through the recordings
// of a call and to the neighbouring transcribed calls, and storing the
// user's corrections. The window only loads pages and runs what this says.
#pragma once

#include "IRecordUi.h"
#include "call_records.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CDailyLog;

// What the window reads from the service and the local database.
class IAIScriptSource {
public:
    virtual ~IAIScriptSource() = default;
    // Tellane_GetRecordText: the list's call and recording say which.
    virtual int GetRecordText(CScriptTbDataList &list, int *pnErrDetail) = 0;
    // Tellane_GetRecordFile: the Base64 MP3, "" for none.
    virtual std::string GetRecordFile(int64_t llCallLogNo, int nRecordingId) = 0;
    // Tellane_GetRecord: 0 and the call's recordings.
    virtual int GetRecords(int64_t llCallLogNo, CRecordLogTbDataList &list) = 0;
    // Tellane_GetCall: 0 and the call.
    virtual int GetCall(int64_t llCallLogNo, CCallLogTbData &call) = 0;
    // The neighbouring transcribed calls between the same numbers; -1 for none.
    virtual int GetPrevNext(int64_t llCallLogNo, int64_t *pllPrev, int64_t *pllNext) = 0;
    virtual int SaveCorrections(const CScriptTbDataList &edits) = 0;
    // The recording permission of the user's line (digits), 0 when unknown.
    virtual int RecordPermissionOf(const std::string &strUserLine) = 0;
    // The folder a transcript was last saved to ("" for none), and keeping
    // it for the next save; false when it could not be kept.
    virtual std::string LastScriptFolder() { return {}; }
    virtual bool StoreLastScriptFolder(const std::string & /*strFolder*/) { return false; }
};

inline constexpr int kAIScriptPageTranscript = 792;
// The longest corrections text the page may send (the bridge cuts there).
inline constexpr size_t kAIScriptCorrectionsMaxBytes = 256 * 1024;
inline constexpr int kAIScriptPageConverting = 849;

// Where the page fetches the sound of a recording: the address of its
// Base64 text and the number of its pieces (see CPageDataOffer).
struct AIScriptSoundSource {
    std::string strAddress;
    std::size_t nPieces = 0;
};
// Fetches the sound of a recording of a call (IAIScriptSource::GetRecordFile)
// and offers it to the page; nullopt when the service has none.
using AIScriptSoundHandOff =
    std::function<std::optional<AIScriptSoundSource>(int64_t llCallLogNo, int nRecordingId)>;

struct AIScriptPage {
    int nPageId = 0;     // 792 or 849; 0 with a message to show before closing
    std::string message; // empty when a page loads
};

struct AIScriptMove {
    enum class Kind { Moved, NoMore, Failed } kind = Kind::Moved;
    std::string message; // NoMore keeps the window; Failed closes it
};

class CAIScriptCore {
public:
    CAIScriptCore(IAIScriptSource &source, CDailyLog &log) : m_source(source), m_log(log) {}

    // The opener's fields; reads the transcript.
    void Open(const AIScriptWindowFields &fields);
    // RefreshScriptData: the neighbours and the transcript again.
    void Refresh();
    AIScriptPage ChoosePage() const;

    // Page arguments (one JSON text each).
    std::string InfoJson() const;
    std::string ScriptJson() const;
    bool PrevEnabled() const;
    bool NextEnabled() const;
    // The sound of the recording the window shows, handed to the page by
    // handOff, as WI_AddRecordFile's JSON; "" when the service has none.
    std::string RecordFileJson(const AIScriptSoundHandOff &handOff);
    // The recording the page's recording-download button names by its
    // index: the one whose sound the page was given, when the index is the
    // one shown; null for any other index or before the page has its sound.
    const CRecordLogTbData *RecordToSave(int nIndex) const;
    // The name the save dialog offers for it: the user's digits, the peer's
    // digits, the first 14 digits of the player's title and the index.
    std::string RecordSaveFileName(const CRecordLogTbData &record) const;

    AIScriptMove MoveToNext();
    AIScriptMove MoveToPrev();
    // The page's corrections ([{"i": line, "text": text}, ...]), one per
    // shown line (the last for a line given twice); the number stored, or -1
    // when the text is not such an array, is longer than
    // kAIScriptCorrectionsMaxBytes or could not be stored.
    int SaveModifyScript(const std::string &json);

    const AIScriptWindowFields &Fields() const { return m_fields; }
    int GetRecordTextResult() const { return m_nGetRecordTextResult; }
    const CScriptTbDataList &Script() const { return m_script; }
    IAIScriptSource &Source() const { return m_source; }

private:
    AIScriptMove MoveToCall(int64_t llCallLogNo, bool toLast);

    IAIScriptSource &m_source;
    CDailyLog &m_log;
    AIScriptWindowFields m_fields;
    int64_t m_llPrevCallLogNo = -1;
    int64_t m_llNextCallLogNo = -1;
    int m_nGetRecordTextResult = -1;
    CScriptTbDataList m_script;
    // Whose sound the shown page plays; reset with every transcript read.
    std::optional<CRecordLogTbData> m_shownRecord;
};

// "%s(%d분 %d초)": the begin time with its weekday, and the length.
std::string AIScriptRecordTitle(const CRecordLogTbData &record);
