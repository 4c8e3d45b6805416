// The paged list every history page embeds: a page bar ("<<", "<", ten page
// buttons, ">", ">>") over the page of rows. It borrows the rows of its
// source and never queries records itself; the embedding window keeps the
// records alive while they are shown.
#pragma once

#include "CQListPageDlg.h"
#include "paged_list_model.h"

#include <wx/panel.h>

#include <array>
#include <functional>

class CHoverButton;

class CQListDlg : public wxPanel {
public:
    CQListDlg(wxWindow *parent, int nPageSize);

    // Shows a list: a page below 1 keeps the page shown now, one beyond the
    // last shows the last.
    // With bListFocus the keyboard goes to the page's first row once shown.
    void Init(IListRowSource *source, int nPageNo, bool bListFocus = false);
    int CurPageNo() const { return m_model.CurPageNo(); }
    const CPagedListModel &Model() const { return m_model; }
    CQListPageDlg &Page() { return *m_pPage; }

    // The page-bar buttons, as a click would.
    void ClickFirst();
    void ClickPrev();
    void ClickNext();
    void ClickLast();
    void ClickPageButton(int nButtonIndex);

    // Told after every page shown (to focus its first row, say).
    void SetOnPageShown(std::function<void()> fn) { m_onPageShown = std::move(fn); }

private:
    void ShowModelPage(bool bListFocus);
    void RepositionPageBar();
    void OnSize(wxSizeEvent &event);

    CPagedListModel m_model;
    IListRowSource *m_source = nullptr;
    CQListPageDlg *m_pPage = nullptr;
    CHoverButton *m_pBtnFirst = nullptr, *m_pBtnPrev = nullptr, *m_pBtnNext = nullptr, *m_pBtnLast = nullptr;
    std::array<CHoverButton *, kPageButtonsPerGroup> m_pageButtons{};
    std::function<void()> m_onPageShown;
};
