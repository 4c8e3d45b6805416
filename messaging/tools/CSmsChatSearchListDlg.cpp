#include "CSmsChatSearchListDlg.h"

#include <wx/listctrl.h>

namespace {
constexpr int kListWidth = 333;
} // namespace

CSmsChatSearchListDlg::CSmsChatSearchListDlg(wxWindow *parent, CQDBManager &db, const std::string &strUserID,
                                             ISearchKeywordOwner &owner)
    : wxPopupWindow(parent, wxBORDER_SIMPLE), m_keywords(db, strUserID), m_owner(owner)
{
    m_pList = new wxListCtrl(this, wxID_ANY, wxPoint(0, 0), wxSize(kListWidth, 19),
                             wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_NONE);
    m_pList->SetFont(wxFont(wxFontInfo(10).FaceName("NanumGothic")));
    m_pList->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, 290);
    m_pList->InsertColumn(1, wxEmptyString, wxLIST_FORMAT_CENTRE, 40);
    m_pList->Bind(wxEVT_LEFT_DOWN, &CSmsChatSearchListDlg::OnListClick, this);
    Hide();
}

CSmsChatSearchListDlg::~CSmsChatSearchListDlg()
{
    m_keywords.Save();
}

void CSmsChatSearchListDlg::LoadKeywords()
{
    m_keywords.Load();
    FillList();
}

void CSmsChatSearchListDlg::FillList()
{
    m_pList->DeleteAllItems();
    const auto rows = m_keywords.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long n = m_pList->InsertItem(static_cast<long>(i), wxString::FromUTF8(rows[i].first));
        m_pList->SetItem(n, 1, wxString::FromUTF8(rows[i].second));
        const bool bSwitchOn = i == 0 && rows[i].second == "켜기";
        m_pList->SetItemTextColour(n, i == 0 ? (bSwitchOn ? wxColour(24, 117, 222) : wxColour(160, 160, 160))
                                             : *wxBLACK);
    }
}

void CSmsChatSearchListDlg::ShowDropDown()
{
    Hide();
    const int nHeight = m_keywords.ListHeight();
    m_pList->SetSize(kListWidth, nHeight);
    SetClientSize(kListWidth, nHeight);
    Show();
}

void CSmsChatSearchListDlg::ClickCell(int nRow, int nColumn)
{
    const auto rows = m_keywords.Rows();
    const bool bWordRow = nRow >= 1 && nRow < static_cast<int>(rows.size());
    if (bWordRow && nColumn == 0) {
        m_owner.SearchKeyword(rows[static_cast<size_t>(nRow)].first);
        return;
    }
    if (bWordRow && nColumn == 1)
        m_keywords.Remove(rows[static_cast<size_t>(nRow)].first);
    else if (nRow == 0 && nColumn == 1)
        m_keywords.ToggleSave();
    FillList();
    ShowDropDown();
}

void CSmsChatSearchListDlg::OnListClick(wxMouseEvent &event)
{
    int flags = 0;
    const long nRow = m_pList->HitTest(event.GetPosition(), flags);
    const int nColumn = event.GetX() >= m_pList->GetColumnWidth(0) ? 1 : 0;
    ClickCell(static_cast<int>(nRow), nColumn);
}
