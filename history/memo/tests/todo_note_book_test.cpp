// The note manager against the database, with fake note windows.
#include "CTodoNoteBook.h"
#include "daily_log.h"
#include "db_fixture.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a note window: it keeps its own memo and rectangle, and the test can move it by
// setting the rectangle directly.
class FakeNote : public ITodoNoteView {
public:
    FakeNote(const CTodoMemoTbData &memo, const TodoNoteRect &rect, int *focused)
        : m_memo(memo), m_rect(rect), m_focused(focused)
    {
    }
    CTodoMemoTbData &Memo() override { return m_memo; }
    TodoNoteRect WindowRect() const override { return m_rect; }
    void Focus() override { ++*m_focused; }

    CTodoMemoTbData m_memo;
    TodoNoteRect m_rect;
    // Points to the fixture's counter and is not owned, so the count outlives the note.
    int *m_focused;
};

class TodoNoteBookTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        m_log.SetProgramFolder(m_folder);
        m_log.SetEnabled(true);
    }
    std::unique_ptr<CTodoNoteBook> MakeBook()
    {
        // The callbacks capture the fixture, so a book must not outlive the test. The last one
        // returns a constant to keep runs repeatable.
        auto book = std::make_unique<CTodoNoteBook>(
            m_db, m_log, 1920,
            [this](const CTodoMemoTbData &memo, const TodoNoteRect &rect) {
                return std::make_unique<FakeNote>(memo, rect, &m_nFocused);
            },
            [] { return 0; });
        book->SetReloadList([this] { ++m_nReloads; });
        return book;
    }
    // The cast holds because MakeBook creates only FakeNote objects; the number must belong to an
    // open note, as the result is dereferenced unchecked.
    FakeNote &Note(CTodoNoteBook &book, int no) { return static_cast<FakeNote &>(*book.FindNote(no)); }

    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
    int m_nFocused = 0;
    int m_nReloads = 0;
};

// A new note is stored by its first text, and a note left open at logout
// comes back at its place after the next login; one closed by the user does not.
TEST_F(TodoNoteBookTest, OpenNotesComeBackAfterLogin)
{
    auto book = MakeBook();
    // Number 0 opens a new note on each call, so two unsaved notes are open at once.
    book->OpenTodoMemo(0, 0);
    book->OpenTodoMemo(0, 0);
    ASSERT_EQ(book->OpenCount(), 2u);
    ITodoNoteView *kept = book->FindNote(0);
    kept->Memo().m_strTodoMemo = "first";
    // The add writes the new number into the note's own memo, so the next search for 0 finds the
    // other note.
    ASSERT_EQ(book->TodoMemoAdd(kept->Memo()), DBRET_OK);
    const int nKept = kept->Memo().m_nTodoMemoNo;
    EXPECT_GT(nKept, 0);
    EXPECT_EQ(m_nReloads, 1);
    ITodoNoteView *closed = book->FindNote(0);
    closed->Memo().m_strTodoMemo = "second";
    book->TodoMemoAdd(closed->Memo());
    const int nClosed = closed->Memo().m_nTodoMemoNo;
    // Moved after the save, so the new place can reach the database only when the note is closed.
    static_cast<FakeNote *>(kept)->m_rect = {300, 40, 250, 260};

    // The user's close must come before closing all, which keeps the remaining notes marked to be
    // reopened.
    book->OnNoteClosed(closed);
    book->CloseAllTodoMemo();
    EXPECT_EQ(book->OpenCount(), 0u);

    // A second book on the same database plays the next login: it knows only what was stored.
    auto next = MakeBook();
    ASSERT_EQ(next->OpenPopupTodoMemos(), 0);
    ASSERT_EQ(next->OpenCount(), 1u);
    EXPECT_EQ(Note(*next, nKept).m_rect, (TodoNoteRect{300, 40, 250, 260}));
    EXPECT_EQ(next->FindNote(nClosed), nullptr);

    // Opening it again only focuses it; deleting its memo closes it.
    next->OpenTodoMemo(nKept, 0);
    EXPECT_EQ(m_nFocused, 1);
    EXPECT_EQ(next->OpenCount(), 1u);
    next->TodoMemoDel(nKept, true);
    EXPECT_EQ(next->OpenCount(), 0u);
    CTodoMemoTbData gone;
    m_db.TodoMemo_Get(nKept, gone);
    // Number 0 after the lookup shows that the row itself is gone, not just the window.
    EXPECT_EQ(gone.m_nTodoMemoNo, 0);
}

TEST_F(TodoNoteBookTest, MemoTextNeverReachesTheLog)
{
    auto book = MakeBook();
    book->OpenTodoMemo(0, 0);
    ITodoNoteView *note = book->FindNote(0);
    note->Memo().m_strTodoMemo = "secret plan";
    book->TodoMemoAdd(note->Memo());
    // Both the add and the modify are run, since either could write the text to the log.
    book->TodoMemoMod(note->Memo(), false);
    EXPECT_EQ(ReadLogFile().find("secret plan"), std::string::npos);
}

} // namespace
