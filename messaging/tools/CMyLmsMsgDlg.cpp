/*
 * Shows the saved message texts in a grid of editors and carries out the commands these report:
 * preview, save and select. The constructor leaves the items empty; LoadMessages fills them from
 * the store. Every command arrives in OnItemCommand, which reads the text from the item, passes it
 * on and, after a save, gives it back to the item as its saved text. Closing only hides the
 * window, so the items keep their contents until they are loaded again.
 */
#include "CMyLmsMsgDlg.h"

#include "CMyLmsMsgItemDlg.h"
#include "CSmsPreviewDlg.h"

#include "app_titles.h"

#include "CHoverButton.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

CMyLmsMsgDlg::CMyLmsMsgDlg(wxWindow *parent, IMyLmsMsgStore &store, TargetFn target)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("내문자"), wxDefaultPosition, wxSize(496, 724),
               wxBORDER_SIMPLE),
      m_store(store), m_target(std::move(target))
{
    // Required by the buffered paint DC in OnPaint, which draws the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // SetClientSize on a fixed-size dialog not yet shown leaves it 1x1 once
    // shown; the window's own size is kept instead.
    SetSize(496, 724);
    // The default way to tell the user something; SetNotify replaces it. A replacement must be
    // callable, as OnItemCommand calls it without a check.
    m_notify = [this](const std::string &text) {
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(kProductTitle), wxOK | wxICON_INFORMATION, this);
    };
    m_pClose = new CHoverButton(this, 1012, wxPoint(471, 9), wxSize(16, 16));
    m_pClose->LoadBitmap(std::string_view(kTitleCloseSkin));
    m_pClose->SetSize(471, 9, 16, 16);
    m_pClose->SetToolTipText(std::string("닫기"));
    m_pClose->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnClose(); });
    auto *line1 = new wxStaticText(this, wxID_ANY, wxString::FromUTF8("▶ 내문자는 최대 9개까지 등록할 수 있습니다."),
                                   wxPoint(20, 45), wxSize(450, 16));
    auto *line2 = new wxStaticText(
        this, wxID_ANY,
        wxString::FromUTF8("▶ 문자내용 등록 및 수정 후 반드시 하단 '저장' 버튼을 클랙해 주십시오.\n      (저장하지 않고, X "
                           "버튼을 누르면 변경사항이 저장되지 않습니다)"),
        wxPoint(20, 66), wxSize(450, 28));
    for (wxStaticText *text : {line1, line2}) {
        text->SetFont(wxFont(wxFontInfo(8).FaceName("NanumGothic")));
        text->SetBackgroundColour(*wxWHITE);
    }
    for (int i = 0; i < kMyLmsMsgCount; ++i) {
        m_items[static_cast<size_t>(i)] = new CMyLmsMsgItemDlg(
            this, i, [this](int nIndex, CMyLmsMsgItemDlg::Command command) {
                OnItemCommand(nIndex, static_cast<int>(command));
            });
        // Three to a row: item 5 is in column 2 of row 1, at x 30 + 298 = 328 and y 105 + 202 =
        // 307.
        m_items[static_cast<size_t>(i)]->SetSize(30 + 149 * (i % 3), 105 + 202 * (i / 3), 140, 190);
    }
    Bind(wxEVT_PAINT, &CMyLmsMsgDlg::OnPaint, this);
    // The other keys must be skipped on, because a char hook event that is not skipped ends here
    // and the focused editor would never see the key.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN)
            event.Skip();
    });
}

CMyLmsMsgDlg::~CMyLmsMsgDlg()
{
    // Null when no preview was ever asked for.
    if (m_pSmsPreviewDlg)
        m_pSmsPreviewDlg->Destroy();
}

void CMyLmsMsgDlg::LoadMessages()
{
    const auto texts = m_store.Texts();
    for (int i = 0; i < kMyLmsMsgCount; ++i)
        m_items[static_cast<size_t>(i)]->SetLmsMsg(texts[static_cast<size_t>(i)]);
}

void CMyLmsMsgDlg::OnBnClicked_btnClose()
{
    if (m_pSmsPreviewDlg)
        m_pSmsPreviewDlg->Hide();
    Hide();
}

void CMyLmsMsgDlg::OnItemCommand(int nIndex, int nCommand)
{
    // Item() throws for an index outside the array, so such a command is dropped first.
    if (nIndex < 0 || nIndex >= kMyLmsMsgCount)
        return;
    CMyLmsMsgItemDlg &item = Item(nIndex);
    switch (static_cast<CMyLmsMsgItemDlg::Command>(nCommand)) {
    case CMyLmsMsgItemDlg::Command::Preview:
        if (item.PreviewMsg().empty())
            return;
        // Made at the first preview and then shared by all the items.
        if (!m_pSmsPreviewDlg)
            m_pSmsPreviewDlg = new CSmsPreviewDlg(this);
        m_pSmsPreviewDlg->ShowSmsPreview(item.PreviewMsg());
        break;
    case CMyLmsMsgItemDlg::Command::Save: {
        const std::string text = item.EditorText();
        // A refused text changes neither the store nor the item, so the user can go on editing it.
        if (const auto refusal = MyLmsSaveRefusal(text)) {
            m_notify(*refusal);
            return;
        }
        // The item shows the saved text even when the upload fails: that
        // failure is the user-data road's to report.
        m_store.Store(nIndex, text);
        item.SetLmsMsg(text);
        break;
    }
    case CMyLmsMsgItemDlg::Command::Select:
        // The saved text, not unsaved edits; asked for the editor only now,
        // so a conversation window closed since the opening gets nothing.
        HandOverSavedText(item.LmsMsg(), m_target ? m_target() : nullptr);
        // Closes even when there was no editor to take the text.
        OnBnClicked_btnClose();
        break;
    }
}

void CMyLmsMsgDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(96, 55, 182)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    // The white panel leaves 34 pixels for the title and 10 on the other sides, hence 44 off the
    // height: 724 gives 680.
    dc.DrawRectangle(10, 34, size.x - 20, size.y - 44);
    dc.SetFont(wxFont(wxFontInfo(10).Bold().FaceName("NanumGothic")));
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(wxString::FromUTF8("내문자"), 14, 9);
}
