#include "CRecordSyncSelfDlg.h"

#include "IHistoryHost.h"
#include "record_sync_lines.h"

#include "CBodyDrag.h"
#include "CHoverButton.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

const wxColour kFrame(92, 91, 215);

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

std::vector<RecordSyncLine> SyncLines(IHistoryHost &host)
{
    std::vector<RecordSyncLine> out;
    for (const HistoryLine &line : host.Lines())
        out.push_back({line.strUserPhone, line.strHVPhone});
    return out;
}

// The notes' texts: both ways offered, the per-line list shown, the
// all-lines caution.
const char *const kChoiceNote = "레코딩에 가입된 회선이 50회선 이상인 경우 레코딩 내역이 자동으로 동기화되지 "
                                "않습니다.\n수동으로 동기화를 진행해 주세요.";
const char *const kListNote = "레코딩에 가입된 회선이 50회선 이상인 경우 레코딩 내역이 자동으로 동기화되지 않습니다.\n각 "
                              "회선별로 수동으로 동기화를 진행해 주세요.";
const char *const kAllLinesNote = "※ 전체 회선을 한 번에 동기화할 경우 레코딩에 가입된 회선이 많을 수록 소요 시간이 "
                                  "오래 걸릴 수 있습니다. 가능한 회선별로 진행해 주세요.";
// The notes' boxes: 310 pixels wide, 40 high (three lines).
const wxSize kNoteBox(310, 40);

// The windows' face at the largest size up to the designed 13 pixels at
// which every note text, wrapped to the box's width, stands whole in the
// box: the face that stands in for the designed one needs more room per
// line. Measured on a note, which is left with the last text it wrapped.
wxFont FittingNoteFont(wxStaticText &note, std::initializer_list<const char *> texts)
{
    wxFont font;
    for (int nHeight = 13; nHeight >= 8; --nHeight) {
        font = SkinFont("돋움", nHeight, false);
        note.SetFont(font);
        wxClientDC dc(&note);
        dc.SetFont(font);
        bool bFits = true;
        for (const char *text : texts) {
            note.SetLabel(U(text));
            note.Wrap(kNoteBox.x);
            const wxSize extent = dc.GetMultiLineTextExtent(note.GetLabel());
            bFits = bFits && extent.x <= kNoteBox.x && extent.y <= kNoteBox.y;
        }
        if (bFits)
            break;
    }
    return font;
}

CHoverButton *PictureButton(wxWindow *parent, int nId, unsigned nPicture, const wxRect &place, const std::string &strTip)
{
    auto *button = new CHoverButton(parent, nId, place.GetPosition(), place.GetSize());
    button->LoadBitmap(nPicture);
    button->SetSize(place);
    button->SetToolTipText(strTip);
    return button;
}

} // namespace

CRecordSyncSelfDlg::CRecordSyncSelfDlg(wxWindow *parent, IHistoryHost &host)
    : wxDialog(parent, wxID_ANY, U("통화 레코딩 동기화"), wxDefaultPosition, wxSize(360, 280),
               // Captionless: the window draws its own title band. GTK gives a
               // window that cannot be resized the size its contents ask for,
               // which for placed controls is none; there is no edge to drag.
               wxBORDER_NONE | wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT),
      m_host(host)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CRecordSyncSelfDlg::OnPaint, this);
    auto *title = new wxStaticText(this, 1025, U("통화 레코딩 동기화"), wxPoint(10, 10), wxSize(200, 20));
    title->SetFont(SkinFont("돋움", 13, true));
    title->SetForegroundColour(*wxWHITE);
    m_pX = new CHoverButton(this, ID_BTN_X, wxPoint(335, 9), wxSize(16, 16));
    m_pX->LoadBitmap(std::string_view(kTitleCloseSkin));
    m_pX->SetSize(335, 9, 16, 16);
    m_pX->SetToolTipText(std::string("닫기"));
    // The notes keep their boxes whatever their text; their texts wrap
    // inside them.
    auto *note1 = new wxStaticText(this, 1026, wxString(), wxPoint(25, 45), kNoteBox, wxST_NO_AUTORESIZE);
    auto *note2 = new wxStaticText(this, 1027, wxString(), wxPoint(25, 100), kNoteBox, wxST_NO_AUTORESIZE);
    const wxFont text = FittingNoteFont(*note1, {kListNote, kAllLinesNote, kChoiceNote});
    SetFont(text);
    for (wxStaticText *note : {note1, note2})
        note->SetFont(text);
    note2->SetLabel(U(kAllLinesNote));
    note2->Wrap(kNoteBox.x);
    note2->SetForegroundColour(wxColour(96, 90, 238));
    m_pNote1 = note1;
    m_pNote2 = note2;
    m_pPerLine = new wxRadioButton(this, ID_RDO_PER_LINE, U("회선별"), wxPoint(91, 170), wxSize(80, 16), wxRB_GROUP);
    m_pAllLines = new wxRadioButton(this, ID_RDO_ALL_LINES, U("전체 회선"), wxPoint(195, 170), wxSize(80, 16));
    for (wxRadioButton *radio : {m_pPerLine, m_pAllLines})
        radio->SetFont(text);
    m_pPerLine->SetValue(true);
    m_pOk = PictureButton(this, wxID_OK, IDB_RECSYNC_BTN_OK, wxRect(91, 223, 86, 26), "확인");
    m_pCancel = new CHoverButton(this, wxID_CANCEL, wxPoint(182, 223), wxSize(86, 26));
    m_pCancel->LoadBitmap(std::string_view(kCallEndCancelSkin));
    m_pCancel->SetSize(182, 223, 86, 26);
    m_pCancel->SetToolTipText(std::string("취소"));
    m_pOk->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedOk(); });
    m_pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Close(); });
    m_pX->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Close(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Close(); });
    // Picture buttons are no dialog buttons the dialog's own keys would
    // find: Enter confirms the choice while it shows, Escape cancels.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        const int key = event.GetKeyCode();
        if (key == WXK_ESCAPE)
            Close();
        else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            // Once the list shows, Enter does nothing (no second list, and no
            // button of the list pressed by it).
            if (m_bChoiceMode)
                OnBnClickedOk();
        } else
            event.Skip();
    });
    SetClientSize(360, 280);
    // A press anywhere on the window but its controls moves it.
    m_drag = std::make_unique<CBodyDrag>(this);
    for (wxWindow *label : {static_cast<wxWindow *>(title), m_pNote1, m_pNote2})
        m_drag->AddSource(label);
}

CRecordSyncSelfDlg::~CRecordSyncSelfDlg() = default;

void CRecordSyncSelfDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kFrame));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(10, 34, size.x - 20, size.y - 44);
    if (m_bChoiceMode) {
        dc.SetBrush(wxBrush(wxColour(245, 245, 245)));
        dc.DrawRectangle(wxRect(wxPoint(25, 155), wxPoint(334, 201)));
    } else {
        dc.SetPen(wxPen(wxColour(224, 224, 224)));
        for (int y : {99, 360})
            dc.DrawLine(10, y, 350, y);
    }
}

void CRecordSyncSelfDlg::ChoosePerLine(bool bPerLine)
{
    (bPerLine ? m_pPerLine : m_pAllLines)->SetValue(true);
}

void CRecordSyncSelfDlg::Close()
{
    Hide();
    Destroy();
}

void CRecordSyncSelfDlg::OnBnClickedOk()
{
    // Enter after the list is shown must not build a second one.
    if (!m_bChoiceMode)
        return;
    m_host.Log().WriteF("CRecordSyncSelfDlg::OnBnClickedOk() Start.");
    m_host.ReloadLines();
    if (m_pAllLines->GetValue()) {
        std::string report;
        {
            wxBusyCursor wait;
            report = SyncAllRecordLines(SyncLines(m_host), [this](const std::string &hv) {
                return m_host.SyncRecordData(hv);
            });
        }
        m_host.MessageBox(report, HistoryBox::Plain);
        Close();
        return;
    }
    m_bChoiceMode = false;
    auto *note = static_cast<wxStaticText *>(m_pNote1);
    note->SetLabel(U(kListNote));
    note->Wrap(kNoteBox.x);
    m_pNote2->Hide();
    m_pOk->Disable();
    m_pOk->Hide();
    m_pPerLine->Hide();
    m_pAllLines->Hide();
    m_pCancel->LoadBitmap(IDB_RECSYNC_BTN_CLOSE);
    m_pCancel->SetSize(136, 380, 86, 26);
    m_pView = new wxScrolledWindow(this, ID_VIEW, wxPoint(10, 100), wxSize(340, 260), wxVSCROLL);
    m_pView->SetBackgroundColour(wxColour(248, 248, 248));
    for (const HistoryLine &line : m_host.Lines()) {
        const int n = static_cast<int>(m_listed.size());
        const int y = 10 + 25 * n;
        m_listed.push_back(line.strUserPhone);
        new wxStaticText(m_pView, wxID_ANY, U(FormatPhoneNumber(line.strUserPhone)), wxPoint(15, y + 3),
                         wxSize(185, 17));
        CHoverButton *btn =
            PictureButton(m_pView, ID_LINE_BUTTON0 + n, IDB_RECSYNC_LINE_SYNC, wxRect(240, y, 68, 20), "동기화");
        btn->Bind(wxEVT_BUTTON, [this, n](wxCommandEvent &) {
            // Disabled before the request: a second press sends nothing.
            // The syncing face shows at once, before the request holds the
            // window up.
            CHoverButton *pressed = m_buttons[static_cast<size_t>(n)];
            pressed->Disable();
            pressed->LoadBitmap(IDB_RECSYNC_LINE_SYNCING);
            pressed->Refresh();
            pressed->Update();
            CallAfter([this, n] { OnButtonClick(n); });
        });
        m_buttons.push_back(btn);
    }
    m_pView->SetVirtualSize(340, 20 + 25 * static_cast<int>(m_listed.size()));
    m_pView->SetScrollRate(0, 25);
    SetClientSize(360, 438);
    // The choice that had the keyboard is hidden: the list takes it, so that
    // the window's keys (Escape) still come to it.
    m_pView->SetFocus();
    Refresh();
}

int CRecordSyncSelfDlg::OnButtonClick(int nIndex)
{
    if (nIndex < 0 || nIndex >= LineCount())
        return -1;
    const std::string number = RecordSyncRequestNumber(m_listed[static_cast<size_t>(nIndex)], SyncLines(m_host));
    CHoverButton *btn = m_buttons[static_cast<size_t>(nIndex)];
    btn->Disable();
    const int nRet = m_host.SyncRecordData(number);
    if (nRet == 0) {
        btn->LoadBitmap(IDB_RECSYNC_LINE_DONE);
        btn->Refresh();
        return 0;
    }
    m_host.Log().WriteF("CRecordSyncSelfViewWnd::OnButtonClick() FAIL. nRet=%d, strPhone=%s", nRet,
                        LogMask(number).c_str());
    m_host.MessageBox("통화 레코딩 수동 동기화를 실패했습니다.", HistoryBox::Plain);
    btn->LoadBitmap(IDB_RECSYNC_LINE_SYNC);
    btn->Enable();
    return -1;
}
