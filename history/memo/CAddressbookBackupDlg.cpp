#include "CAddressbookBackupDlg.h"

#include "CHoverButton.h"
#include "MemoWindowPlacement.h"
#include "OwnWindowKeys.h"
#include "skin_bitmap.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

namespace {

wxColour FromRgb(uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

long AlignStyle(int nAlign)
{
    return nAlign == 1 ? wxALIGN_CENTRE_HORIZONTAL : nAlign == 2 ? wxALIGN_RIGHT : wxALIGN_LEFT;
}

} // namespace

CAddressbookBackupDlg::CAddressbookBackupDlg(wxWindow *pParent)
    : wxDialog(pParent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(100, 100),
               wxBORDER_SIMPLE | wxSTAY_ON_TOP)
{
    SetBackgroundColour(*wxWHITE);
    // Below the 80 pixels of the no-data modes, "취소" stays out of sight.
    m_btnOk = new CHoverButton(this, IDC_BTN_OK, wxPoint(22, 190));
    m_btnOk->LoadBitmap("memo_btn_ok.png");
    m_btnCancel = new CHoverButton(this, IDC_BTN_CANCEL, wxPoint(112, 190));
    m_btnCancel->LoadBitmap("memo_btn_cancel.png");
    m_btnOk->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnOk(); });
    m_btnCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnCancel(); });
    m_drag = std::make_unique<CBodyDrag>(this);
    Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    });
    // Enter and Escape hide the window without an answer: nothing is backed
    // up or restored. The next confirmation destroys it.
    OkOnEnterCancelOnEscape(*this, [this] { Hide(); }, [this] { Hide(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Destroy(); });
}

void CAddressbookBackupDlg::Apply(const BackupLayout &layout)
{
    Freeze();
    for (wxStaticText *text : m_texts)
        text->Destroy();
    m_texts.clear();
    for (const BackupText &t : layout.texts) {
        auto *label = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(t.text), wxPoint(t.left, t.top),
                                       wxSize(t.right - t.left, t.bottom - t.top),
                                       AlignStyle(t.nAlign) | wxST_NO_AUTORESIZE);
        label->SetFont(SkinFont("돋움", t.bBold ? 14 : 12, t.bBold));
        label->SetForegroundColour(FromRgb(t.rgb));
        label->SetBackgroundColour(*wxWHITE);
        m_drag->AddSource(label);
        m_texts.push_back(label);
    }
    m_btnOk->Move(layout.okX, layout.okY);
    if (layout.bCancelShown)
        m_btnCancel->Move(layout.cancelX, layout.cancelY);
    PlaceWindow(layout.cx, layout.cy);
    Thaw();
    Refresh();
}

void CAddressbookBackupDlg::SetBackupInfo(int nCount, const std::string &strDate)
{
    Apply(BackupInfoLayout(nCount, strDate));
}

void CAddressbookBackupDlg::SetBackupInfo_NoData() { Apply(BackupInfoNoDataLayout()); }

void CAddressbookBackupDlg::SetRestoreInfo(int nCount, const std::string &strLocation, const std::string &strDate)
{
    Apply(RestoreInfoLayout(nCount, strLocation, strDate));
}

void CAddressbookBackupDlg::SetRestoreInfo_NoData() { Apply(RestoreInfoNoDataLayout()); }

void CAddressbookBackupDlg::PlaceWindow(int cx, int cy)
{
    SetClientSize(cx, cy);
    wxRect parent = GetParent() ? GetParent()->GetScreenRect() : wxRect(0, 0, cx, cy);
    parent.y += 180;
    parent.height -= 180;
    Move(CenteredOnScreen(parent, GetSize()));
}

void CAddressbookBackupDlg::Answer(int nAnswer)
{
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    // The backup or restore runs while the window is still shown.
    m_bInAnswer = true;
    if (m_fnResult)
        m_fnResult(nAnswer);
    m_bInAnswer = false;
    wxDialog::Destroy();
}

bool CAddressbookBackupDlg::Destroy()
{
    // The opener ends the window while the answer still runs on the stack,
    // in the handler of this window's own button; a box shown after that
    // runs a loop whose idle time deletes the windows waiting to go, this
    // one included, under that handler. Hidden now, it goes when the answer
    // has returned.
    if (m_bInAnswer) {
        Hide();
        return true;
    }
    return wxDialog::Destroy();
}

void CAddressbookBackupDlg::OnBnClicked_btnOk() { Answer(1); }
void CAddressbookBackupDlg::OnBnClicked_btnCancel() { Answer(2); }
