// What the call-memo and to-do pages need of the program around them: the
// database, the log, the class names, the boxes and progress window, and the
// main window's memo operations (which also reach the service and the notes).
// The main window implements it; tests hand in their own.
#pragma once

#include "IHistoryHost.h"

#include "call_records.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class CDailyLog;
class CQDBManager;

class IMemoPageHost {
public:
    virtual ~IMemoPageHost() = default;

    virtual CQDBManager &Db() = 0;
    virtual CDailyLog &Log() = 0;
    virtual std::chrono::system_clock::time_point Now() = 0;
    // Class number (1-8) -> name, only the named classes.
    virtual std::map<int, std::string> CallClassNames() = 0;

    // A box with the product title; true for Yes (questions, No the default) or OK.
    virtual bool MessageBox(const std::string &text, HistoryBox kind) = 0;
    virtual void ProgressBegin(int nTotal, const std::string &text) = 0;
    virtual void ProgressSetPos(int nPos) = 0;
    virtual void ProgressEnd() = 0;
    // Runs work that touches no window and nothing of the program's state
    // (compressing a written file) while the windows keep painting.
    virtual void RunAside(const std::function<void()> &work) { work(); }

    // A call memo deleted on the service and locally; 0 when done.
    virtual int CallMemoDel(int64_t llCallMemoNo) = 0;
    // The call-memo editor for a memo of the list.
    virtual void CallMemoEdit(const CCallMemoTbData &memo) = 0;
    // The memos written again locally (call titles and links recomputed);
    // nothing is sent to the service.
    virtual void CallMemoResync(const CCallMemoTbDataList &all) = 0;
    // The call-history list shows which calls have a memo.
    virtual void CallLogReload() = 0;

    // A to-do note shown (0: a new empty one).
    virtual void TodoMemoOpen(int nTodoMemoNo) = 0;
    // The shown page's list takes the keyboard once the current event is done.
    virtual void FocusListPage() = 0;
    // A to-do memo deleted and its note closed, without reloading the list; 0 when done.
    virtual int TodoMemoDel(int nTodoMemoNo) = 0;

    // The import flows of the 가져오기 buttons.
    virtual void ImportCallMemos() = 0;
    virtual void ImportTodoMemos() = 0;
};
