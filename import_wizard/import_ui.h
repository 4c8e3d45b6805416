// What the steps' logic asks of the windows: boxes, questions and the group
// chooser. Tests answer with a script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QExDBManager;

struct GroupChoice {
    int nAgType = 0;
    int64_t llAgNo = 0;  // 0: the book itself
    std::string strAgName;
};

class IImportUi {
public:
    virtual ~IImportUi() = default;
    // A box with the wizard's caption, an OK button and the information icon.
    virtual void Inform(const std::string &text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Ask(const std::string &text, bool defaultNo = false) = 0;
    // The group selection over the work database; nullopt when cancelled.
    virtual std::optional<GroupChoice> ChooseGroup(QExDBManager &db) = 0;
};

// Failing statements of db show a box that names the engine's code only.
void ReportFailuresTo(QExDBManager &db, IImportUi &ui);
