#include "CTodoMemoInputManagerDlg.h"

#include "MemoWindowPlacement.h"
#include "ScreenPlacement.h"

#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <chrono>
#include <vector>

namespace {

// The manager's handle on one note window; dropping it destroys the window.
class NoteHandle : public ITodoNoteView {
public:
    explicit NoteHandle(CTodoMemoInputDlg *note) : m_note(note), m_memo(note->m_TodoMemoData) {}
    ~NoteHandle() override
    {
        if (m_note)
            m_note->Destroy();
    }
    CTodoMemoTbData &Memo() override { return m_note ? m_note->m_TodoMemoData : m_memo; }
    TodoNoteRect WindowRect() const override
    {
        if (!m_note)
            return {};
        const wxRect rc = m_note->GetScreenRect();
        return {rc.x, rc.y, rc.width, rc.height};
    }
    void Focus() override
    {
        if (m_note) {
            m_note->Raise();
            m_note->MemoEdit()->SetFocus();
        }
    }
    CTodoMemoInputDlg *Window() const { return m_note; }

private:
    wxWeakRef<CTodoMemoInputDlg> m_note;
    CTodoMemoTbData m_memo;
};

int SecondsNow()
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() %
        1000000);
}

} // namespace

CTodoMemoInputManagerDlg::CTodoMemoInputManagerDlg(wxWindow *pNotesParent, CQDBManager &db, CDailyLog &log,
                                                   TodoNoteHost host)
    : m_pNotesParent(pNotesParent), m_host(std::move(host))
{
    const wxRect area = WorkArea();
    m_book = std::make_unique<CTodoNoteBook>(
        db, log, area.width,
        [this](const CTodoMemoTbData &memo, const TodoNoteRect &rect) { return MakeNote(memo, rect); }, SecondsNow);
    m_host.closed = [this](wxWindow *note) {
        const auto it = m_views.find(note);
        if (it != m_views.end())
            m_book->OnNoteClosed(it->second);
    };
}

CTodoMemoInputManagerDlg::~CTodoMemoInputManagerDlg()
{
    // The windows go only at the next idle time, after this manager and its
    // book: each stores its text now (which also ends its pending save) and
    // no longer reports its end here.
    std::vector<wxWeakRef<CTodoMemoInputDlg>> notes;
    for (const auto &view : m_views)
        notes.emplace_back(static_cast<CTodoMemoInputDlg *>(view.first));
    for (const auto &note : notes)
        if (note)
            note->TodoMemoSave();
    for (const auto &note : notes)
        if (note)
            note->Unbind(wxEVT_DESTROY, &CTodoMemoInputManagerDlg::OnNoteDestroyed, this);
    m_views.clear();
    m_book->CloseAllTodoMemo();
}

std::unique_ptr<ITodoNoteView> CTodoMemoInputManagerDlg::MakeNote(const CTodoMemoTbData &memo,
                                                                  const TodoNoteRect &rect)
{
    auto *note = new CTodoMemoInputDlg(m_pNotesParent, *m_book, m_host, memo);
    // A note stored on a display that has gone, or under a panel, comes back
    // into view.
    const wxPoint at = OnScreenPosition({rect.x, rect.y}, {rect.cx, rect.cy});
    note->SetSize(at.x, at.y, rect.cx, rect.cy);
    note->Show();
    note->Raise();
    auto handle = std::make_unique<NoteHandle>(note);
    m_views[note] = handle.get();
    note->Bind(wxEVT_DESTROY, &CTodoMemoInputManagerDlg::OnNoteDestroyed, this);
    return handle;
}

void CTodoMemoInputManagerDlg::OnNoteDestroyed(wxWindowDestroyEvent &event)
{
    // Only the notes themselves are kept; a child's end erases nothing.
    m_views.erase(dynamic_cast<wxWindow *>(event.GetEventObject()));
    event.Skip();
}

CTodoMemoInputDlg *CTodoMemoInputManagerDlg::FindNoteWindow(int nTodoMemoNo) const
{
    ITodoNoteView *view = m_book->FindNote(nTodoMemoNo);
    return view ? static_cast<NoteHandle *>(view)->Window() : nullptr;
}
