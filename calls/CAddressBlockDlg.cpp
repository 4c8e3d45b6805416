/*
 * Lets the user block one phone number on the lines of the user's phone list. The constructor
 * builds the controls but leaves the list empty; LoadRows fills it and sets the flag that
 * OnBnClickedSave checks before anything is written. Rows turns the check boxes into plain data,
 * SaveBlockRows works through them with two service callbacks, and the texts it reports are shown
 * before the window closes.
 */
#include "CAddressBlockDlg.h"

#include "CHoverButton.h"
#include "CTellaneService.h"
#include "OwnWindowKeys.h"
#include "CallSettingsWindows.h"
#include "block_notice_template.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/checklst.h>
#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace {

const wxColour kTitle(92, 91, 215);

// The white ground suits the window's body. The title lies on the coloured band, so the
// constructor replaces both of its colours after this call.
wxStaticText *Label(wxWindow *parent, int id, const std::string &text, const wxRect &rect, int height)
{
    auto *label = new wxStaticText(parent, id, wxString::FromUTF8(text), rect.GetPosition(), rect.GetSize());
    label->SetFont(SkinFont("돋움", height, true));
    label->SetBackgroundColour(*wxWHITE);
    return label;
}

} // namespace

CAddressBlockDlg::CAddressBlockDlg(wxWindow *parent, CTellaneService &service, CDailyLog &log,
                                   const std::string &number, std::function<void()> refreshBlockMarks)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("통화/문자 수신 차단"), wxDefaultPosition, wxSize(340, 332),
               wxBORDER_NONE | wxSTAY_ON_TOP),
      m_service(service), m_log(log), m_strPhone(GetDigitsOnly(number)),
      m_refreshBlockMarks(std::move(refreshBlockMarks)), m_background(LoadSkinBitmap(IDB_BLOCK_BACKGROUND))
{
    // wxAutoBufferedPaintDC in OnPaint needs this style; it also stops the system from erasing the
    // background before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxStaticText *title = Label(this, 1025, "통화/문자 수신 차단", wxRect(10, 10, 200, 20), 13);
    title->SetForegroundColour(*wxWHITE);
    title->SetBackgroundColour(kTitle);
    Label(this, 1307, "차단번호 :", wxRect(20, 48, 65, 20), 12);
    Label(this, 1301, FormatPhoneNumber(m_strPhone), wxRect(90, 48, 200, 20), 12);
    Label(this, 1308, "차단 등록할 전화번호", wxRect(20, 90, 150, 20), 12);
    auto button = [this](int id, unsigned skin, const wxRect &rect) {
        auto *b = new CHoverButton(this, id, rect.GetPosition(), rect.GetSize());
        b->LoadBitmap(skin);
    };
    button(IDC_CLOSE, IDB_HELP_BTN_CLOSE, wxRect(314, 9, 16, 16));
    button(IDC_CHECK_ALL, IDB_CALLSET_BTN_CHECK_ALL, wxRect(197, 85, 60, 20));
    button(IDC_UNCHECK_ALL, IDB_CALLSET_BTN_UNCHECK_ALL, wxRect(262, 85, 60, 20));
    button(IDC_SAVE, IDB_CALLSET_BTN_STORE, wxRect(127, 280, 86, 26));
    m_pLines = new wxCheckListBox(this, IDC_LINES, wxPoint(21, 116), wxSize(297, 149));
    m_pLines->SetFont(SkinFont("돋움", 12, false));

    Bind(wxEVT_PAINT, &CAddressBlockDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CheckAll(true); }, IDC_CHECK_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CheckAll(false); }, IDC_UNCHECK_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedSave(); }, IDC_SAVE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModalOrHide(this, wxID_CANCEL); }, IDC_CLOSE);
    // Enter and Escape close the window as a dialog's OK and Cancel, without saving.
    OkOnEnterCancelOnEscape(
        *this, [this] { EndModalOrHide(this, wxID_OK); }, [this] { EndModalOrHide(this, wxID_CANCEL); });
    m_pLines->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent &event) {
        // Enter on a chosen row comes this way: it is the window's OK too.
        if (HandlingKeyPress()) {
            EndModalOrHide(this, wxID_OK);
            return;
        }
        // The event carries the row index. The range check keeps an index outside the list, such
        // as -1 for no row, away from Check and IsChecked.
        const int row = event.GetInt();
        if (row >= 0 && row < static_cast<int>(m_pLines->GetCount()))
            m_pLines->Check(static_cast<unsigned>(row), !m_pLines->IsChecked(static_cast<unsigned>(row)));
        // The check mark alone carries the choice, so no highlighted row is left behind.
        m_pLines->DeselectAll();
    });
    // The window has no border and so no system title bar to move it by.
    MakeBodyDraggable(this);
}

// Clearing first lets the method run again without doubling the rows. After a failed read the rows
// are still listed, but their check marks can't be relied on, so the flag set here blocks the
// save.
void CAddressBlockDlg::LoadRows()
{
    m_pLines->Clear();
    CAddressBlockDataList blocked;
    m_bReadFailed = m_service.BlockReserve().Tellane_GetBlockList(blocked) != 0;
    for (const auto &line : m_service.GetUserPhoneList().m_listData) {
        // This text is the row's only record of its line: Rows reads it back, leading space
        // included, and passes it to SaveBlockRows. A change to the format therefore reaches the
        // save as well.
        const unsigned row = static_cast<unsigned>(m_pLines->Append(wxString::FromUTF8(" " + FormatPhoneNumber(line->strUserPhone))));
        m_pLines->Check(row, blocked.IsBlocked_ByName(m_strPhone, line->strUserPhone));
    }
    if (m_bReadFailed)
        m_log.WriteF("CAddressBlockDlg::LoadRows() 차단 목록 조회 실패. 저장하지 않음.");
}

std::vector<BlockRow> CAddressBlockDlg::Rows() const
{
    std::vector<BlockRow> rows;
    for (unsigned i = 0; i < m_pLines->GetCount(); ++i)
        rows.push_back({m_pLines->GetString(i).utf8_string(), m_pLines->IsChecked(i)});
    return rows;
}

void CAddressBlockDlg::CheckAll(bool checked)
{
    for (unsigned i = 0; i < m_pLines->GetCount(); ++i)
        m_pLines->Check(i, checked);
}

void CAddressBlockDlg::OnBnClickedSave()
{
    // An empty number, left when the constructor's text held no digits, is refused with the same
    // message as a failed read. The window stays open in both cases.
    if (m_bReadFailed || m_strPhone.empty()) {
        ShowCallSettingsMessage(this, BlockListReadFailedText(), wxICON_EXCLAMATION | wxSTAY_ON_TOP);
        return;
    }
    // Adding and removing go to different parts of the service: blocks are set through CallControl
    // and deleted through BlockReserve. SaveBlockRows supplies the kind, mode, line and number for
    // each request.
    const BlockSaveReport report = SaveBlockRows(
        Rows(), m_strPhone,
        [this](int16_t kind, int16_t mode, const std::string &line, const std::string &number) {
            return m_service.CallControl().Tellane_SetBlockList(kind, mode, line, number);
        },
        [this](int16_t kind, int16_t mode, const std::string &line, const std::string &number) {
            return m_service.BlockReserve().Tellane_DelBlockList(kind, mode, line, number);
        });
    // The three texts are tested separately, so one save can show several messages, for example a
    // failure for some lines and then a success for others.
    if (!report.noPermissionText.empty())
        ShowCallSettingsMessage(this, report.noPermissionText, wxICON_EXCLAMATION | wxSTAY_ON_TOP);
    if (!report.failureText.empty())
        ShowCallSettingsMessage(this, report.failureText, wxICON_EXCLAMATION | wxSTAY_ON_TOP);
    if (!report.successText.empty()) {
        ShowCallSettingsMessage(this, report.successText, wxICON_INFORMATION | wxSTAY_ON_TOP);
        // Runs while the window is still open, and only when the report has a success text; the
        // callback may be empty.
        if (m_refreshBlockMarks)
            m_refreshBlockMarks();
    }
    EndModalOrHide(this, wxID_OK);
}

void CAddressBlockDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    // The frame's purple where the picture is missing.
    dc.SetBackground(wxBrush(kTitle));
    // The buffer's content is undefined until it is cleared, and the picture is drawn with its
    // mask, so this fill also shows through any transparent parts.
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
}
