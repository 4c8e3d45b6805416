// The note manager without its windows: which notes are open, where a new
// one goes, and what reaches the database when a note stores, changes,
// deletes or closes its memo. The window manager (CTodoMemoInputManagerDlg)
// hands it a factory for note windows; tests hand it fakes.
#pragma once

#include "todo_note_placement.h"
#include "todo_record.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;

// One open note as the manager sees it.
class ITodoNoteView {
public:
    virtual ~ITodoNoteView() = default;
    virtual CTodoMemoTbData &Memo() = 0;
    virtual TodoNoteRect WindowRect() const = 0;
    virtual void Focus() = 0;
};

class CTodoNoteBook {
public:
    using NoteFactory =
        std::function<std::unique_ptr<ITodoNoteView>(const CTodoMemoTbData &memo, const TodoNoteRect &rect)>;
    using SecondsFn = std::function<int()>;

    CTodoNoteBook(CQDBManager &db, CDailyLog &log, int nWorkAreaWidth, NoteFactory factory, SecondsFn seconds);

    // The corner option of the caller popups, read at every opening.
    void SetCidStartPos(std::function<int()> fn) { m_cidStartPos = std::move(fn); }
    // Called after every store that asks for it (the to-do list reloads).
    void SetReloadList(std::function<void()> fn) { m_reloadList = std::move(fn); }

    int OpenTodoMemo(int nTodoMemoNo, int64_t llCallMemoNo);
    int OpenPopupTodoMemos();
    void CloseTodoMemo(int nTodoMemoNo);
    void CloseAllTodoMemo();
    // The note closed itself: it is not reopened at the next login.
    void OnNoteClosed(ITodoNoteView *note);

    // The main window's to-do operations the notes and lists call.
    int TodoMemoAdd(CTodoMemoTbData &memo);
    int TodoMemoMod(const CTodoMemoTbData &memo, bool bReload);
    int TodoMemoDel(int nTodoMemoNo, bool bReload);

    size_t OpenCount() const { return m_notes.size(); }
    ITodoNoteView *FindNote(int nTodoMemoNo) const;

private:
    void SaveTodoMemoWindow(ITodoNoteView &note, bool bReload);

    CQDBManager &m_db;
    CDailyLog &m_log;
    int m_nWorkAreaWidth;
    NoteFactory m_factory;
    SecondsFn m_seconds;
    std::function<int()> m_cidStartPos;
    std::function<void()> m_reloadList;
    std::vector<std::unique_ptr<ITodoNoteView>> m_notes;  // in the order they were opened
};
