// One guide item of the kind-guide page: the standard phrase of its place
// (painted) beside the user's own title, phrase and icon. Its state and
// rules live in a GuideItemModel that the page owns; the item shows it and
// feeds it what the user does.
#pragma once

#include "guide_item_model.h"
#include "page_scroll.h"

#include <wx/panel.h>

#include <functional>

class CHoverButton;
class CProgramUserOptUserCustomMentIcon;
class IOptionsPrompt;
class Q_Edit;
class wxChoice;
class wxStaticBitmap;

// The options window's lock while an icon picker is open: only one picker
// at a time, and the window takes no input meanwhile.
class IGuidePickerLock {
public:
    virtual ~IGuidePickerLock() = default;
    virtual bool IsCustomMentIconOpen() const = 0;
    virtual void LockForIconPicker() = 0;
    virtual void ReleasePickerLock() = 0;
    // Where the focus goes when a box of a disabled item is entered.
    virtual void FocusOptionsWindow() = 0;
};

// What an item asks of its page.
struct GuideItemPageLink {
    std::function<void(int index)> remove;     // after the user confirmed
    std::function<void(int index)> focusNext;  // Tab out of the phrase box
    std::function<void(ScrollStep step)> scroll;
    std::function<void(int rotation)> wheel;
    IGuidePickerLock *lock = nullptr;
    IOptionsPrompt *prompt = nullptr;
};

class CProgramUserOptUserCustomMent final : public wxPanel {
public:
    static constexpr int IDC_ICON = 1237;
    static constexpr int IDC_SITUATION = 1238;
    static constexpr int IDC_PHRASE = 1239;
    static constexpr int IDC_INTERVAL = 1240;
    static constexpr int IDC_REMOVE = 1111;

    CProgramUserOptUserCustomMent(wxWindow *page, GuideItemModel &model, GuideItemPageLink link);

    static int HeightOf(int index) { return index == 0 ? 250 : 209; }

    GuideItemModel &Model() { return m_model; }
    // Shows the model's enabled state (look, remove button, box colours).
    void ApplyEnabled(int enabled);
    void DecrementIndex();
    // Stores the phrase as the box shows its lines.
    void PrepareSave();
    // Focuses the first box (the title, or the phrase on the greeting).
    void FocusFirstBox();
    void OnBnClickedIcon();
    void OnBnClickedRemove();
    CProgramUserOptUserCustomMentIcon *Picker() const { return m_pPicker; }

    Q_Edit *SituationBox() const { return m_pSituation; }
    Q_Edit *PhraseBox() const { return m_pPhrase; }
    wxChoice *IntervalList() const { return m_pInterval; }

private:
    void ShowModelTexts();
    void UpdateColours();
    void ShowEnabledLook();
    void UpdateIcon();
    void OnPickerAnswer(bool chosen, const std::string &key);
    void OnPaint(wxPaintEvent &event);
    void OnKey(wxKeyEvent &event);

    GuideItemModel &m_model;
    GuideItemPageLink m_link;
    bool m_bReady = false;
    Q_Edit *m_pSituation = nullptr;
    Q_Edit *m_pPhrase = nullptr;
    wxStaticBitmap *m_pIcon = nullptr;
    wxChoice *m_pInterval = nullptr;
    CHoverButton *m_pRemove = nullptr;
    CProgramUserOptUserCustomMentIcon *m_pPicker = nullptr;
};
