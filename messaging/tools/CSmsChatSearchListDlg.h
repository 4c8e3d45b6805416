// The drop-down of recent search words under the conversation's search box:
// the switch row, then one row per word with its remove mark. It never takes
// the focus from the search box; its words are written when it goes.
#pragma once

#include "recent_keywords.h"

#include <wx/popupwin.h>

#include <string>

class CSearchKeywordRows;

// The conversation window's side: a word row was clicked.
class ISearchKeywordOwner {
public:
    virtual ~ISearchKeywordOwner() = default;
    // Puts the word into the search box (caret at its end) and searches.
    virtual void SearchKeyword(const std::string &strWord) = 0;
};

class CSmsChatSearchListDlg : public wxPopupWindow {
public:
    CSmsChatSearchListDlg(wxWindow *parent, CQDBManager &db, const std::string &strUserID, ISearchKeywordOwner &owner);
    ~CSmsChatSearchListDlg() override;

    void LoadKeywords();
    void AddKeyword(const std::string &strWord) { m_keywords.Add(strWord); }
    void FillList();
    void ShowDropDown();
    // A click on the list at a row and column, as the mouse gives it.
    void ClickCell(int nRow, int nColumn);

    const CRecentKeywords &Keywords() const { return m_keywords; }
    CSearchKeywordRows &List() { return *m_pList; }

private:
    CRecentKeywords m_keywords;
    ISearchKeywordOwner &m_owner;
    CSearchKeywordRows *m_pList = nullptr;
};
