// The import-source chooser's decisions without its window: whether the
// data server may be chosen, and what the choice gives.
#pragma once

#include <string>

inline constexpr int kImportFromPc = 0;
inline constexpr int kImportFromServer = 1;
// The options window's data-backup tab.
inline constexpr int kOptionsBackupTab = 2;

inline constexpr char kImportFromTitle[] = "사용자데이터 가져오기";
inline constexpr char kServerItemPriAddress[] = "서버에 저장된 개인주소록에서 가져오기";
inline constexpr char kServerItemPriCallMemo[] = "서버에 저장된 개인통화메모에서 가져오기";
inline constexpr char kServerItemTodoMemo[] = "서버에 저장된 TODO메모에서 가져오기";

struct ImportSourceState {
    bool bNoVersionServer = false;
    int nUseUserDataBackup = 0; // the options record's UseUserDataBackup
    bool bBackupServiceOn = true;
};

enum class ServerChoice {
    Stands,      // the server stays chosen
    ServiceBusy, // tell why, back to the PC
    AskConsent,  // ask to agree to the backup; Yes opens the options
};

ServerChoice OnServerChoice(const ImportSourceState &state);
std::string ServerChoiceMessage(ServerChoice choice);
// m_nImportFrom after Next.
inline int ImportFromOnNext(bool bServerChecked) { return bServerChecked ? kImportFromServer : kImportFromPc; }
