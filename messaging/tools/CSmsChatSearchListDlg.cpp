/*
 * Ties the kept search words to the rows drawn in a popup and turns clicks on those rows into a
 * search, a removal or a change of the switch. The word list is the source for both: FillList
 * copies it into the row window, and ShowDropDown takes only the height from it. After a change to
 * the words, FillList has to run before the rows match.
 */
#include "CSmsChatSearchListDlg.h"

#include "CSearchKeywordRows.h"

CSmsChatSearchListDlg::CSmsChatSearchListDlg(wxWindow *parent, CQDBManager &db, const std::string &strUserID,
                                             ISearchKeywordOwner &owner)
    : wxPopupWindow(parent, wxBORDER_NONE), m_keywords(db, strUserID), m_owner(owner)
{
    m_pList = new CSearchKeywordRows(this, [this](int nRow, int nColumn) { ClickCell(nRow, nColumn); });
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
    m_pList->SetRows(m_keywords.Rows());
}

void CSmsChatSearchListDlg::ShowDropDown()
{
    Hide();
    const int nHeight = m_keywords.ListHeight();
    m_pList->SetSize(kRecentKeywordListWidth, nHeight);
    SetClientSize(kRecentKeywordListWidth, nHeight);
    Show();
}

void CSmsChatSearchListDlg::ClickCell(int nRow, int nColumn)
{
    // This is a copy, so the word passed on stays valid even if the kept list changes during the
    // call. Row 0 is the switch, so words start at row 1.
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
