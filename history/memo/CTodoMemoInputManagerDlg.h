// Owns every open to-do note for the main window: an invisible window that
// gives the note book (CTodoNoteBook) real note windows and takes their
// "closed" notices.
#pragma once

#include "CTodoMemoInputDlg.h"
#include "CTodoNoteBook.h"

#include <map>
#include <memory>

class CDailyLog;
class CQDBManager;

class CTodoMemoInputManagerDlg {
public:
    // pNotesParent: the main window, parent of every note.
    CTodoMemoInputManagerDlg(wxWindow *pNotesParent, CQDBManager &db, CDailyLog &log, TodoNoteHost host);
    ~CTodoMemoInputManagerDlg();

    CTodoNoteBook &Book() { return *m_book; }
    int OpenTodoMemo(int nTodoMemoNo, int64_t llCallMemoNo) { return m_book->OpenTodoMemo(nTodoMemoNo, llCallMemoNo); }
    int OpenPopupTodoMemos() { return m_book->OpenPopupTodoMemos(); }
    void CloseTodoMemo(int nTodoMemoNo) { m_book->CloseTodoMemo(nTodoMemoNo); }
    void CloseAllTodoMemo() { m_book->CloseAllTodoMemo(); }
    CTodoMemoInputDlg *FindNoteWindow(int nTodoMemoNo) const;

private:
    std::unique_ptr<ITodoNoteView> MakeNote(const CTodoMemoTbData &memo, const TodoNoteRect &rect);
    void OnNoteDestroyed(wxWindowDestroyEvent &event);

    wxWindow *m_pNotesParent;
    TodoNoteHost m_host;
    std::unique_ptr<CTodoNoteBook> m_book;
    std::map<wxWindow *, ITodoNoteView *> m_views;
};
