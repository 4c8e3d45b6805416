// Fakes of the options window's tests: the boxes it would raise and the
// main window it would call.
#pragma once

#include "CProgramUserOptData.h"
#include "IOptionsHost.h"
#include "Registry.h"

#include <cstdint>
#include <string>
#include <vector>

// Stands in for the user and the main window: calls are written down in vectors and answered with
// values the test sets beforehand. A box is stored with a letter for its kind, "i:" or "p:" for a
// message and "q:" or "y:" for a question, so one list shows both order and kind. The option host
// carries the database and registry, and the window host is built on it and must not outlive it.
class RecordingPrompt : public IOptionsPrompt {
public:
    void Info(const std::string &text) override { shown.push_back("i:" + text); }
    void Plain(const std::string &text) override { shown.push_back("p:" + text); }
    bool AskYesNo(const std::string &text) override
    {
        shown.push_back("q:" + text);
        return answerYes;
    }
    bool AskYesNoPlain(const std::string &text) override
    {
        shown.push_back("y:" + text);
        return answerYes;
    }
    std::vector<std::string> shown;
    // Both kinds of question get this one answer.
    bool answerYes = true;
};

class FakeUserOptHost : public IUserOptHost {
public:
    // Keeps a reference, so the database must outlive this host. The registry works under
    // configHome, where the exit test looks for its autostart entry.
    FakeUserOptHost(CQDBManager &db, const std::string &configHome) : m_db(db), m_registry(configHome) {}
    CQDBManager &GetDB() override { return m_db; }
    std::string GetLoginUserID() override { return m_user; }
    std::string GetModuleFolder() override { return "/opt/HV Halvick/"; }
    CRegistry &GetRegistry() override { return m_registry; }
    void GetEncryptedPassword(std::string &out) override { out = "ENCRYPTED"; }
    void LoginDlg_ClearPassword() override {}
    void LoginDlg_RestorePassword() override {}

    CQDBManager &m_db;
    CRegistry m_registry;
    std::string m_user = "hvuser";
};

// The main window as the options window sees it, recording its calls.
class FakeOptionsHost : public IOptionsHost {
public:
    explicit FakeOptionsHost(FakeUserOptHost &opt) : m_opt(opt) {}
    IUserOptHost &UserOptHost() override { return m_opt; }
    // Hands out the live record, so a reload through it is visible to the test in main.
    CProgramUserOptData &MainOptions() override { return main; }
    int64_t GetMiSeqNo() override { return 9876543210123LL; }
    bool NoVersionServer() override { return false; }
    int UserDataServer_BackupProcess(int forced, int skipEmpty, int showMessages) override
    {
        backups.push_back({forced, skipEmpty, showMessages});
        return backupResult;
    }
    int UserDataServer_Upload_UserMyInfo(const CProgramUserOptData &options, int checkUserDataFlag) override
    {
        // Of the options just the backup switch is kept, next to the flag.
        uploads.push_back({options.m_nUseUserDataBackup, checkUserDataFlag});
        return uploadResult;
    }
    void ApplyCidOptions(int type, int size, int mode, int pos, int autoClose) override
    {
        applied.push_back({type, size, mode, pos, autoClose});
    }
    void WriteLog(const std::string &line) override { log += line + "\n"; }

    FakeUserOptHost &m_opt;
    CProgramUserOptData main;
    std::vector<std::vector<int>> backups, uploads, applied;
    int backupResult = 0;
    int uploadResult = 0;
    std::string log;
};
