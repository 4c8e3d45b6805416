// What the options window needs of the main window, and how it talks to its
// user. Plain interfaces, so that the save decisions run without a display.
#pragma once

#include <cstdint>
#include <string>

class CProgramUserOptData;
class IUserOptHost;

class IOptionsHost {
public:
    virtual ~IOptionsHost() = default;
    // The options record's view of the main window (database, user, registry).
    virtual IUserOptHost &UserOptHost() = 0;
    // The main window's record of the user's options.
    virtual CProgramUserOptData &MainOptions() = 0;
    virtual int64_t GetMiSeqNo() = 0;
    // The program runs without version server ("[NO_VER_SRV]").
    virtual bool NoVersionServer() = 0;
    // The backup of the user's data (forced, skip when empty, own messages);
    // 0 on success.
    virtual int UserDataServer_BackupProcess(int forced, int skipEmpty, int showMessages) = 0;
    // Mirrors the options to the data server; 0 on success.
    virtual int UserDataServer_Upload_UserMyInfo(const CProgramUserOptData &options, int checkUserDataFlag) = 0;
    // Hands the popup options to the caller-popup manager.
    virtual void ApplyCidOptions(int nCidType, int nCidSize, int nCidDisplayMode, int nCidStartPos,
                                 int nCidAutoClose) = 0;
    virtual void WriteLog(const std::string &line) = 0;
};

// The boxes of the options windows; every one carries the program's caption.
class IOptionsPrompt {
public:
    virtual ~IOptionsPrompt() = default;
    // With the information icon.
    virtual void Info(const std::string &text) = 0;
    // Without an icon.
    virtual void Plain(const std::string &text) = 0;
    // Yes/No with the question icon and No as the default; true for Yes.
    virtual bool AskYesNo(const std::string &text) = 0;
    // Yes/No without an icon; true for Yes.
    virtual bool AskYesNoPlain(const std::string &text) = 0;
};
