// Tab 1 of the options window: the start-up options and the options of the
// caller popups, as radio buttons on a page that scrolls over its picture.
// The radios mirror a PopupOptionsModel, which holds the rules.
#pragma once

#include "OptionsWindowSupport.h"
#include "page_scroll.h"
#include "popup_options_model.h"

#include <wx/panel.h>

#include <functional>
#include <map>

class CProgramUserOptData;
class wxRadioButton;
class wxScrollWinEvent;

class CProgramUserOptCIDDlg final : public wxPanel {
public:
    static constexpr int kPictureHeight = 1143;
    static constexpr int kPageHeight = 503;
    static constexpr int IDC_BTN_USERCUSTOM = 1254;

    // openUserCustom: the options window's tab-3 handler (button 1254).
    CProgramUserOptCIDDlg(wxWindow *parent, const wxPoint &pos, std::function<void()> openUserCustom);

    void SetUserOptData(const CProgramUserOptData &record);
    void GetUserOptData(CProgramUserOptData &record) const;

    const PopupOptionsModel &Model() const { return m_model; }
    wxRadioButton *Radio(int id) const;
    int ScrollPos() const { return m_scroll.Position(); }
    void ScrollBy(ScrollStep step, int thumb = 0);

private:
    void CreateControls();
    void SyncRadios();
    void OnPaint(wxPaintEvent &event);
    void OnScroll(wxScrollWinEvent &event);
    void OnWheel(wxMouseEvent &event);
    void UpdateScrollBar();

    PopupOptionsModel m_model;
    PageScroll m_scroll{kPictureHeight - kPageHeight};
    CScrolledChildren m_children;
    std::map<int, wxRadioButton *> m_radios;
    std::function<void()> m_openUserCustom;
};
