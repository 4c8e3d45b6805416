#include "CQListDlg.h"

#include "list_focus.h"

#include "CHoverButton.h"
#include "skin_names.h"

#include <wx/wupdlock.h>

CQListDlg::CQListDlg(wxWindow *parent, int nPageSize) : wxPanel(parent, wxID_ANY), m_model(nPageSize)
{
    SetBackgroundColour(*wxWHITE);
    // No fixed ids: the page lives inside windows that look their own
    // controls up by id.
    const auto make = [this](unsigned bitmap, const char *name) {
        CHoverButton *btn = NewHoverButton(this, bitmap);
        btn->SetName(name);
        return btn;
    };
    m_pBtnFirst = make(IDB_PAGE_FIRST, "<<");
    m_pBtnPrev = make(IDB_PAGE_PREV, "<");
    for (int i = 0; i < kPageButtonsPerGroup; ++i) {
        // The number is the caption, drawn over the face.
        m_pageButtons[i] = make(IDB_PAGE_NO, "page");
        m_pageButtons[i]->m_bTransparent = true;
        m_pageButtons[i]->SetTextFont(11, false, "돋움");
        m_pageButtons[i]->Hide();
        m_pageButtons[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent &) { ClickPageButton(i); });
    }
    m_pBtnNext = make(IDB_PAGE_NEXT, ">");
    m_pBtnLast = make(IDB_PAGE_LAST, ">>");
    m_pBtnFirst->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ClickFirst(); });
    m_pBtnPrev->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ClickPrev(); });
    m_pBtnNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ClickNext(); });
    m_pBtnLast->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ClickLast(); });
    m_pPage = new CQListPageDlg(this);
    Bind(wxEVT_SIZE, &CQListDlg::OnSize, this);
}

void CQListDlg::Init(IListRowSource *source, int nPageNo, bool bListFocus)
{
    // No busy cursor: it lets the toolkit run pending events in the middle
    // of the caller's work (the loading after a login), and a page is built
    // from its shown rows only.
    wxWindowUpdateLocker lock(this);
    m_source = source;
    if (source)
        m_model.Init([source](int nLimit) { return source->CountRows(nLimit); }, nPageNo);
    else
        m_model.Init(0, nPageNo);
    ShowModelPage(bListFocus);
}

void CQListDlg::ClickFirst()
{
    if (m_model.First())
        ShowModelPage(true);
}

void CQListDlg::ClickPrev()
{
    if (m_model.PrevGroup())
        ShowModelPage(true);
}

void CQListDlg::ClickNext()
{
    if (m_model.NextGroup())
        ShowModelPage(true);
}

void CQListDlg::ClickLast()
{
    if (m_model.Last())
        ShowModelPage(true);
}

void CQListDlg::ClickPageButton(int nButtonIndex)
{
    if (m_model.ClickButton(nButtonIndex))
        ShowModelPage(true);
}

void CQListDlg::ShowModelPage(bool bListFocus)
{
    const int nPressed = m_model.PressedButton();
    for (int i = 0; i < kPageButtonsPerGroup; ++i) {
        CHoverButton *btn = m_pageButtons[i];
        btn->m_strText = m_model.ButtonTexts()[i];
        // The page shown holds the pressed face, on which the number is white.
        btn->SetCheck(i == nPressed ? 1 : 0);
        btn->m_clrText = i == nPressed ? *wxWHITE : wxColour(87, 87, 87);
        btn->SetTextFont(11, i == nPressed, "돋움");
    }
    const int nShown = m_source ? m_source->ShowRows(m_model.FirstIndex(), m_model.ShownCount()) : 0;
    m_pPage->SetRows(m_source, m_model.FirstIndex(), nShown);
    RepositionPageBar();
    if (ListTakesFocus(nShown > 0 ? m_source->Row(m_pPage->FirstIndex()).nType : 0, bListFocus, nShown)) {
        // After the caller's own work, as a posted message would: a reload
        // in the middle of other handlers must not pull the focus there.
        CallAfter([this] { m_pPage->FocusFirstRow(); });
    }
    if (m_onPageShown)
        m_onPageShown();
}

void CQListDlg::RepositionPageBar()
{
    const wxSize size = GetClientSize();
    int k = 0;
    for (const std::string &text : m_model.ButtonTexts())
        k += text.empty() ? 0 : 1;
    const int x0 = (size.x - 27 * k - 60) / 2;
    m_pBtnFirst->SetSize(x0 - 8, 9, 13, 8);
    m_pBtnPrev->SetSize(x0 + 9, 9, 11, 8);
    int x = x0 + 26;
    for (int i = 0; i < kPageButtonsPerGroup; ++i) {
        m_pageButtons[i]->SetSize(x, 5, 26, 16);
        const bool bShown = !m_model.ButtonTexts()[i].empty();
        m_pageButtons[i]->Show(bShown);
        if (bShown)
            x += 27;
    }
    m_pBtnNext->SetSize(x + 6, 9, 11, 8);
    m_pBtnLast->SetSize(x + 21, 9, 13, 8);
    m_pPage->SetSize(0, 26, size.x, std::max(size.y - 26, 1));
}

void CQListDlg::OnSize(wxSizeEvent &event)
{
    RepositionPageBar();
    event.Skip();
}
