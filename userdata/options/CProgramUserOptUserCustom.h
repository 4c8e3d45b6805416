// Tab 3 of the options window: the kind-guide popup's settings. The user's
// department and name, the choice between the standard and the user's own
// phrases, and four to six guide items, on a page that scrolls. The rules
// live in a KindGuideModel; the page shows it and feeds it.
#pragma once

#include "CProgramUserOptUserCustomMent.h"
#include "kind_guide_model.h"
#include "OptionsWindowSupport.h"
#include "page_scroll.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class CHoverButton;
class CProgramUserOptData;
class IOptionsHost;
class IOptionsPrompt;
class Q_Edit;
class wxRadioButton;
class wxScrollWinEvent;

class CProgramUserOptUserCustom final : public wxPanel {
public:
    static constexpr int kPageHeight = 503;
    static constexpr int IDC_DEPT = 1235;
    static constexpr int IDC_NAME = 1236;
    static constexpr int IDC_STANDARD = 1193;
    static constexpr int IDC_CUSTOM = 1194;
    static constexpr int IDC_ADD = 1114;

    // Reads the main window's record and the stored item count now.
    CProgramUserOptUserCustom(wxWindow *parent, const wxPoint &pos, IOptionsHost &host, IOptionsPrompt &prompt,
                              IGuidePickerLock &lock);

    // False when an item is incomplete (its message was shown).
    bool GetUserOptData(CProgramUserOptData &record);

    KindGuideModel &Model() { return m_model; }
    const std::vector<CProgramUserOptUserCustomMent *> &ItemWindows() const { return m_items; }
    CHoverButton *AddButton() const { return m_pAdd; }
    Q_Edit *DeptBox() const { return m_pDept; }
    Q_Edit *NameBox() const { return m_pName; }
    wxRadioButton *RadioStandard() const { return m_pStandard; }
    wxRadioButton *RadioCustom() const { return m_pCustom; }
    int ScrollPos() const { return m_scroll.Position(); }
    int ScrollMax() const { return m_scroll.Maximum(); }

    void OnBnClickedAdd();
    void RemoveItem(int index);
    void OnRadioClicked(int isCustomMent);
    void FocusItem(int index);
    void ScrollBy(ScrollStep step, int thumb = 0);

private:
    void CreateItemWindow(GuideItemModel &model);
    void PlaceItems();
    void UpdateScrollBar();
    void ShowCueBox(Q_Edit *box, const CueText &text);
    void OnPaint(wxPaintEvent &event);
    void OnScroll(wxScrollWinEvent &event);
    void OnKey(wxKeyEvent &event);

    IOptionsHost &m_host;
    IOptionsPrompt &m_prompt;
    IGuidePickerLock &m_lock;
    KindGuideModel m_model;
    std::vector<CProgramUserOptUserCustomMent *> m_items;
    CScrolledChildren m_children;
    PageScroll m_scroll;
    Q_Edit *m_pDept = nullptr;
    Q_Edit *m_pName = nullptr;
    wxRadioButton *m_pStandard = nullptr;
    wxRadioButton *m_pCustom = nullptr;
    CHoverButton *m_pAdd = nullptr;
    bool m_bFilling = false;
};
