// What the address-book view tells the user after its "서버에 저장하기"
// command, by the backup's result; the window shows it.
#pragma once

#include <string>

// The options window's data-backup tab, which the consent question opens.
inline constexpr int kBackupNowOptionsTab = 2;

struct BackupNowReaction {
    enum class Kind {
        Nothing,      // the backup has said what there was to say
        Inform,       // an information box with the text
        AskToConsent, // a Yes/No question; Yes opens the options' data tab
    };
    Kind kind = Kind::Nothing;
    std::string strText;
};

// nResult: the backup's result (0 backed up, 1 automatic backup not agreed,
// 2 backup service off, 11 nothing changed, a negative code on failure).
BackupNowReaction ReactToBackupNow(int nResult);
