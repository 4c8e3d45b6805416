// Fakes of the options window's tests: the boxes it would raise and the
// main window it would call.
#pragma once

#include "CProgramUserOptData.h"
#include "IOptionsHost.h"
#include "Registry.h"

#include <string>
#include <vector>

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
    bool answerYes = true;
};

class FakeUserOptHost : public IUserOptHost {
public:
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
