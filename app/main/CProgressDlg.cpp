/*
 * Shows, paints and ends a borderless progress window for one operation at a time. Begin shows it
 * and disables the program's other windows. The operation then reports through SetTotal, SetPos,
 * StepIt and SetText, which store the values and mark only their own areas for repainting, and
 * OnPaint draws from what is stored. Cancel, Close and a close by the window manager all end in
 * EndProgress, which undoes what Begin set up.
 */
#include "CProgressDlg.h"

#include "CHoverButton.h"
#include "WindowEventsYield.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr int kWidth = 287;
constexpr int kHeight = 114;
const wxRect kMessageRect(22, 20, 252, 14);
const wxRect kBarRect(22, 40, 244, 16);
const wxRect kCountRect(22, 62, 244, 14);
const wxRect kButtonRect(116, 80, 61, 21);

const wxColour kFrameColour(92, 91, 215);
const wxColour kBarColour(255, 189, 129);
const wxColour kBarBackground(255, 255, 255);
const wxColour kBarBorder(160, 160, 160);

} // namespace

CProgressDlg::CProgressDlg(wxWindow *parent, Notify notify)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("데이터 처리 진행"), wxDefaultPosition, wxSize(kWidth, kHeight),
               wxBORDER_NONE | wxSTAY_ON_TOP),
      m_notify(std::move(notify)), m_background(IDB_PROGRESS_BACKGROUND)
{
    // wxAutoBufferedPaintDC needs this style. No background is erased before a paint, so OnPaint
    // has to cover the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window has no border, so its size is its client size. (Setting the
    // client size of a hidden top-level window makes GTK guess decorations
    // and, without a window manager, leaves it 1 x 1.)
    SetSize(kWidth, kHeight);
    SetFont(SkinFont("돋움", 12, false));

    // Both buttons take the same position, so showing both through ShowItem would put one over the
    // other.
    m_pBtnCancel = new CHoverButton(this, IDC_BTN_CANCEL, kButtonRect.GetPosition());
    m_pBtnCancel->LoadBitmap(IDB_PROGRESS_BTN_CANCEL);
    m_pBtnClose = new CHoverButton(this, IDC_BTN_CLOSE, kButtonRect.GetPosition());
    m_pBtnClose->LoadBitmap(IDB_PROGRESS_BTN_CLOSE);
    m_pBtnCancel->Hide();
    m_pBtnClose->Hide();

    Bind(wxEVT_PAINT, &CProgressDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, &CProgressDlg::OnCancel, this, IDC_BTN_CANCEL);
    Bind(wxEVT_BUTTON, &CProgressDlg::OnClose, this, IDC_BTN_CLOSE);
    Bind(wxEVT_LEFT_DOWN, &CProgressDlg::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CProgressDlg::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CProgressDlg::OnMotion, this);
    Bind(wxEVT_CHAR_HOOK, &CProgressDlg::OnCharHook, this);
    // Closing by the window manager is the Close button.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        // The window is hidden and kept for the next operation. The veto tells the caller of Close
        // that it still exists.
        if (event.CanVeto())
            event.Veto();
        EndProgress();
    });
}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::Begin()
{
    // A second Begin during an operation changes nothing, so the other windows are not disabled
    // twice.
    if (m_bRunning)
        return;
    m_bRunning = true;
    // Each operation starts without buttons: ShowItem has to come after Begin to bring one up. The
    // bar, message and count keep the visibility they last had.
    m_pBtnCancel->Hide();
    m_pBtnClose->Hide();
    CentreOnScreen();
    Show();
    Raise();
    m_pDisabler = std::make_unique<wxWindowDisabler>(this);
    Refresh();
}

void CProgressDlg::SetTotal(int total)
{
    m_state.SetTotal(total);
    // A total starts a new operation, so an earlier cancel is forgotten here. Calling SetTotal
    // halfway through would also drop a cancel the operation has not tested yet.
    m_bCancel = false;
    SetPos(0, true);
}

void CProgressDlg::SetPos(int position, bool clamp)
{
    if (!m_state.HasTotal())
        return;
    m_state.SetPos(position, clamp);
    // One area covers the bar and the count below it: from (22, 40) to (265, 75), then one pixel
    // more on each side, which gives 246 x 38 at (21, 39).
    if (m_bRunning)
        RefreshRect(wxRect(kBarRect.GetTopLeft(), kCountRect.GetBottomRight()).Inflate(1));
}

void CProgressDlg::StepIt()
{
    if (!m_state.HasTotal())
        return;
    m_state.StepIt();
    if (m_bRunning)
        RefreshRect(wxRect(kBarRect.GetTopLeft(), kCountRect.GetBottomRight()).Inflate(1));
}

void CProgressDlg::SetText(const std::string &text)
{
    // Kept even while the window is not shown, so a text set before Begin appears with the first
    // paint.
    m_strText = text;
    if (m_bRunning)
        RefreshRect(kMessageRect);
}

void CProgressDlg::ShowItem(int id, bool show)
{
    switch (id) {
    case IDC_BTN_CANCEL:
        m_pBtnCancel->Show(show);
        break;
    case IDC_BTN_CLOSE:
        m_pBtnClose->Show(show);
        break;
    case IDC_PROGRESS_BAR:
        m_bShowBar = show;
        break;
    case IDC_MESSAGE_LABEL:
        m_bShowMessage = show;
        break;
    case IDC_COUNT_LABEL:
        m_bShowCount = show;
        break;
    default:
        return;
    }
    Refresh();
}

void CProgressDlg::EndProgress()
{
    if (!m_bRunning)
        return;
    // Cleared first, so a further call of EndProgress returns at once, and Poll does nothing for
    // the rest of the operation.
    m_bRunning = false;
    m_state.Reset();
    m_capture.Release();
    m_bDragging = false;
    // The clicks and keys given to the disabled windows meanwhile go with
    // their disabling, as they would on a window that was disabled.
    DropHeldInput();
    // The other windows are enabled before this one hides, so that activation can pass back to one
    // of them; a disabled window could not take it.
    m_pDisabler.reset();
    Hide();
    m_background.Release();
    ReleaseHoverButtonPictures(*this);
}

void CProgressDlg::Poll()
{
    if (!m_bRunning)
        return;
    // Painting, and this window's own input: nothing else of the program
    // runs inside the operation.
    m_pace();
}

void CProgressDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxBitmap &background = m_background.Get();
    if (background.IsOk() && background.GetSize() == size) {
        dc.DrawBitmap(background, 0, 0, true);
    } else if (background.IsOk()) {
        // A picture of another size is stretched to the window, anew at each paint.
        dc.DrawBitmap(wxBitmap(background.ConvertToImage().Scale(size.x, size.y)), 0, 0, true);
    } else {
        dc.SetPen(wxPen(kFrameColour, 2));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 1, size.x - 1, size.y - 1);
    }

    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    if (m_bShowMessage) {
        // A message wider than 252 pixels is cut off at the edge of its area. The clipping ends
        // with this block, so the bar and count are drawn without it.
        wxDCClipper clip(dc, kMessageRect);
        dc.DrawText(wxString::FromUTF8(m_strText), kMessageRect.GetTopLeft());
    }
    if (m_bShowBar) {
        dc.SetPen(wxPen(kBarBorder));
        dc.SetBrush(wxBrush(kBarBackground));
        dc.DrawRectangle(kBarRect);
        // SetPos can be told not to clamp, so the value is held to the range here, and the fill
        // cannot run over the border.
        const int bar = std::clamp(m_state.BarPos(), 0, CProgressState::kBarRange);
        // The border takes one pixel on each side, which leaves 242 of 244. Half of kBarRange
        // fills 121 pixels; fractions are dropped, so a very small position fills none.
        const int filled = (kBarRect.width - 2) * bar / CProgressState::kBarRange;
        if (filled > 0) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(kBarColour));
            dc.DrawRectangle(kBarRect.x + 1, kBarRect.y + 1, filled, kBarRect.height - 2);
        }
    }
    if (m_bShowCount) {
        const wxString count = wxString::FromUTF8(m_state.CountText());
        const wxSize extent = dc.GetTextExtent(count);
        // Centred by its measured width: a text 44 pixels wide starts at 22 + (244 - 44) / 2 =
        // 122.
        dc.DrawText(count, kCountRect.x + (kCountRect.width - extent.x) / 2, kCountRect.y);
    }
}

void CProgressDlg::OnCancel(wxCommandEvent &)
{
    // The flag only asks the operation to stop; the operation itself goes on until it tests it.
    m_bCancel = true;
    EndProgress();
    // Told once the operation has let go: a box's own loop would run the
    // program's handlers in the middle of the operation.
    if (m_notify)
        CallAfter([this] { m_notify("진행중인 작업이 취소(중단) 되었습니다."); });
}

// Unlike OnCancel, this leaves m_bCancel alone: the window goes, and the operation is not asked to
// stop.
void CProgressDlg::OnClose(wxCommandEvent &)
{
    EndProgress();
}

void CProgressDlg::OnLeftDown(wxMouseEvent &event)
{
    m_bDragging = true;
    // With the window at (500, 300), a press at (30, 10) inside it gives the offset (30, 10).
    // Moving the pointer to (550, 330) on the screen then puts the window at (520, 320).
    m_ptDragOffset = ClientToScreen(event.GetPosition()) - GetPosition();
    // Keeps the motion events coming when the pointer leaves the window during a quick drag.
    m_capture.Capture();
}

void CProgressDlg::OnLeftUp(wxMouseEvent &)
{
    m_bDragging = false;
    m_capture.Release();
}

void CProgressDlg::OnMotion(wxMouseEvent &event)
{
    // The button is tested besides the flag, so a drag whose release never arrived does not go on
    // moving the window.
    if (m_bDragging && event.LeftIsDown())
        Move(ClientToScreen(event.GetPosition()) - m_ptDragOffset);
}

// A key is used up here unless Skip is called, so the dialog's own handling of Escape does not
// run.
void CProgressDlg::OnCharHook(wxKeyEvent &event)
{
    // Enter and Escape do nothing here.
    if (event.GetKeyCode() == WXK_ESCAPE || event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
        return;
    event.Skip();
}
