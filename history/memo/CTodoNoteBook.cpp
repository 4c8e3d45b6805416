/*
 * Keeps the open to-do notes and carries their changes to the database. Opening reads the memo,
 * works out a place and colour and asks the factory for a window, unless the memo is already open
 * and only needs the focus. m_notes owns the views, so erasing an entry ends that note. A note
 * that closes itself is stored with popup flag 0 and closing all stores 1, which is the flag
 * OpenPopupTodoMemos looks for when it brings notes back.
 */
#include "CTodoNoteBook.h"

#include "CQDBManager.h"
#include "call_records.h"
#include "daily_log.h"
#include "time_util.h"
#include "todo_note_rules.h"

#include <algorithm>

CTodoNoteBook::CTodoNoteBook(CQDBManager &db, CDailyLog &log, int nWorkAreaWidth, NoteFactory factory,
                             SecondsFn seconds)
    : m_db(db), m_log(log), m_nWorkAreaWidth(nWorkAreaWidth), m_factory(std::move(factory)),
      m_seconds(std::move(seconds))
{
}

ITodoNoteView *CTodoNoteBook::FindNote(int nTodoMemoNo) const
{
    for (const auto &note : m_notes)
        if (note->Memo().m_nTodoMemoNo == nTodoMemoNo)
            return note.get();
    return nullptr;
}

int CTodoNoteBook::OpenTodoMemo(int nTodoMemoNo, int64_t llCallMemoNo)
{
    // Number 0 means a new note and is not looked up, so several new notes can be open side by
    // side.
    if (nTodoMemoNo > 0) {
        if (ITodoNoteView *open = FindNote(nTodoMemoNo)) {
            open->Focus();
            return 0;
        }
    }
    TodoNotePlacementInput in;
    in.nWorkAreaWidth = m_nWorkAreaWidth;
    in.nCidStartPos = m_cidStartPos ? m_cidStartPos() : 1;
    in.nSecondsNow = m_seconds();

    CTodoMemoTbData memo;
    if (nTodoMemoNo > 0) {
        if (m_db.TodoMemo_Get(nTodoMemoNo, memo) == DBRET_OK) {
            // A memo deleted meanwhile reads as an empty record at (0, 0).
            in.stored = TodoNoteRect{memo.m_nPosX, memo.m_nPosY, memo.m_nWidth, memo.m_nHeight};
            in.nStoredColour = memo.m_nTodoMemoNo > 0 ? memo.m_nBgColorIdx : in.nSecondsNow % kTodoColourCount;
        }
    } else if (!m_notes.empty()) {
        // A new note takes its bearings from the one opened last; with none open, these inputs
        // keep their defaults.
        in.last = m_notes.back()->WindowRect();
        in.nLastColour = m_notes.back()->Memo().m_nBgColorIdx;
    }
    const TodoNotePlacement place = PlaceTodoNote(in);
    memo.m_nBgColorIdx = place.nColourIdx;

    if (llCallMemoNo > 0) {
        CCallMemoTbData callMemo;
        if (m_db.CallMemo_Get(llCallMemoNo, callMemo) == DBRET_OK && callMemo.m_llCallMemoNo > 0) {
            CCallLogTbData call;
            // Only the title depends on the call log; the text and phone number are copied even
            // when the call cannot be read.
            if (m_db.CallLog_Get(callMemo.m_llCallLogNo, call) == DBRET_OK)
                memo.m_strCallTitle = call.m_strPeerName;
            memo.m_strTodoMemo = callMemo.m_strMemo;
            memo.m_strPeerPhone = callMemo.m_strPeerPhone;
        }
    }
    // The chosen place goes into the memo too, so that the record agrees with the rectangle given
    // to the factory.
    memo.m_nPosX = place.rect.x;
    memo.m_nPosY = place.rect.y;
    memo.m_nWidth = place.rect.cx;
    memo.m_nHeight = place.rect.cy;
    if (auto note = m_factory(memo, place.rect))
        m_notes.push_back(std::move(note));
    return 0;
}

int CTodoNoteBook::OpenPopupTodoMemos()
{
    CTodoMemoTbDataList list;
    if (m_db.TodoMemo_GetList(list) != DBRET_OK)
        return -1;
    // A memo that is already open is not opened twice, since OpenTodoMemo just focuses it.
    for (const auto &memo : list.m_listData)
        if (memo->m_nIsPopup == 1)
            OpenTodoMemo(memo->m_nTodoMemoNo, 0);
    return 0;
}

void CTodoNoteBook::SaveTodoMemoWindow(ITodoNoteView &note, bool bReload)
{
    // A note without a number has no stored record to update.
    if (note.Memo().m_nTodoMemoNo <= 0)
        return;
    // The window's present place goes into a copy; the note's own memo keeps the place it had.
    CTodoMemoTbData copy = note.Memo();
    const TodoNoteRect rc = note.WindowRect();
    copy.m_nPosX = rc.x;
    copy.m_nPosY = rc.y;
    copy.m_nWidth = rc.cx;
    copy.m_nHeight = rc.cy;
    TodoMemoMod(copy, bReload);
}

void CTodoNoteBook::OnNoteClosed(ITodoNoteView *note)
{
    // Matched by address, because new notes can share the number 0.
    const auto it =
        std::find_if(m_notes.begin(), m_notes.end(), [note](const auto &open) { return open.get() == note; });
    if (it == m_notes.end())
        return;
    (*it)->Memo().m_nIsPopup = 0;
    // Stored before the erase, which destroys the view that supplies the memo and the rectangle.
    SaveTodoMemoWindow(**it, false);
    m_notes.erase(it);
}

void CTodoNoteBook::CloseTodoMemo(int nTodoMemoNo)
{
    // Drops the note without storing its place or popup flag, unlike the other two ways of
    // closing.
    const auto it = std::find_if(m_notes.begin(), m_notes.end(), [nTodoMemoNo](const auto &open) {
        return open->Memo().m_nTodoMemoNo == nTodoMemoNo;
    });
    if (it != m_notes.end())
        m_notes.erase(it);
}

void CTodoNoteBook::CloseAllTodoMemo()
{
    for (auto &note : m_notes) {
        note->Memo().m_nIsPopup = 1;
        // No reload is asked for, which spares the list one reload per note.
        SaveTodoMemoWindow(*note, false);
    }
    m_notes.clear();
}

int CTodoNoteBook::TodoMemoAdd(CTodoMemoTbData &memo)
{
    const int nRet = m_db.TodoMemo_Add(&memo);
    // The text itself stays out of the log; its length tells enough.
    m_log.WriteF("CHalvickDlg::TodoMemoAdd() nRet=%d, nTodoMemoNo=%d, szTodoMemo(%zu)", nRet, memo.m_nTodoMemoNo,
                   memo.m_strTodoMemo.size());
    // The list reloads whatever nRet says, so callers learn of a failure only from the return
    // value.
    if (m_reloadList)
        m_reloadList();
    return nRet;
}

int CTodoNoteBook::TodoMemoMod(const CTodoMemoTbData &memo, bool bReload)
{
    const int nRet = m_db.TodoMemo_Mod(memo);
    m_log.WriteF("CHalvickDlg::TodoMemoMod() nRet=%d, nTodoMemoNo=%d, szTodoMemo(%zu)", nRet, memo.m_nTodoMemoNo,
                   memo.m_strTodoMemo.size());
    if (bReload && m_reloadList)
        m_reloadList();
    return nRet;
}

int CTodoNoteBook::TodoMemoDel(int nTodoMemoNo, bool bReload)
{
    // The note goes first, so that none stays open for a memo that is no longer stored.
    CloseTodoMemo(nTodoMemoNo);
    const int nRet = m_db.TodoMemo_Del(nTodoMemoNo);
    m_log.WriteF("CHalvickDlg::TodoMemoDel() nRet=%d, nTodoMemoNo=%d", nRet, nTodoMemoNo);
    if (bReload && m_reloadList)
        m_reloadList();
    return nRet;
}
