// The import grid's questions and messages, recorded; every question gets
// the scripted answer.
#pragma once

#include "CImportGridModel.h"

#include <string>
#include <vector>

class ScriptedUi : public IImportGridUi {
public:
    void Inform(const std::string &text) override { shown.push_back(text); }
    bool Ask(const std::string &text, bool) override
    {
        asked.push_back(text);
        return answer;
    }
    std::vector<std::string> shown, asked;
    bool answer = true;
};
