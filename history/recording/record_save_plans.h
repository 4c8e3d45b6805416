// The saves of recordings and transcripts, as the recording page and the
// search run them, without windows: the download items of a set of calls
// with the lines that may not download, and the transcript files written
// into a folder with what could not be saved.
#pragma once

#include "IRecordingService.h"
#include "page_transcript_file.h"
#include "record_download_item.h"
#include "row_texts.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

inline constexpr char kRecordSavePathKey[] = "Record_LastSavePath";
inline constexpr char kScriptSavePathKey[] = "Script_LastSavePath";
inline constexpr int kRecordDownloadPermission = 2;

// Download items of one call's recordings (own and peer numbers as the
// file names take them).
struct CallSoundSource {
    int64_t llCallLogNo = 0;
    std::string strOwnNumber;
    std::string strPeerNumber;
    std::string strCallTime;
};

// Adds the call's items: one per recording, or one placeholder that fails
// when the service answered that it has none (the call's marks are then
// cleared). False when the service gave no answer: nothing is added and
// the marks stay.
bool AddCallSoundItems(IRecordingService &svc, CDayOfWeekText &days, const CallSoundSource &call,
                       std::vector<RecordDownloadItem> &items);

struct SoundSavePlan {
    std::vector<RecordDownloadItem> items;
    std::set<std::string> deniedNumbers; // own numbers without permission
};
// The search's sound save over calls.
SoundSavePlan PlanSearchSoundSave(IRecordingService &svc, CDayOfWeekText &days,
                                  const std::vector<const CCallLogTbData *> &calls);
// What is said before the folder is chosen; bStop when nothing is to be
// saved.
struct SoundSaveVerdict {
    bool bStop = false;
    std::string strMessage; // "" for none
};
SoundSaveVerdict JudgeSoundSave(const SoundSavePlan &plan);

// The line's permission; a number that is none of the user's lines has none.
bool MayDownloadRecords(IRecordingService &svc, const std::string &strNumber);

struct TranscriptSaveResult {
    int nSaved = 0;
    std::filesystem::path lastFile;
    std::string strFailures; // the search's failure text
    std::vector<std::string> notes; // the page's notes
};
// The search's transcript save of calls (only those whose m_nAiRecord is 1).
TranscriptSaveResult SaveSearchTranscripts(IRecordingService &svc, const std::vector<const CCallLogTbData *> &calls,
                                           const std::filesystem::path &folder);
// The recording page's transcript save of a call's recordings.
TranscriptSaveResult SavePageTranscripts(IRecordingService &svc, const PageTranscriptCall &call,
                                         const CRecordLogTbDataList &records, int64_t llCallLogNo,
                                         const std::filesystem::path &folder);
// How the search's failure text names a call's other party: "%s번과의", or
// "%s(%s)님과의" with the name isolated.
std::string RecordPeerWording(const CCallLogTbData &call);
// The boxes after a transcript save.
std::string SearchTranscriptFailureText(const TranscriptSaveResult &result); // "" for none
std::string PageTranscriptDoneText(const TranscriptSaveResult &result);

// The start folder of a folder picker: the stored folder when it still
// exists, else the first fallback that exists, else "/". Ends with "/".
std::string SaveStartFolder(const std::string &strStored, const std::vector<std::string> &fallbacks);
