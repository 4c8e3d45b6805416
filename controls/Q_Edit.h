// The edit box of the skinned windows: single- or multi-line, with its own
// colours or a transparent background that lets the window's picture show
// through; it tells its owner about clicks with messages the owner chooses
// (HV_EVT_POSTED_MESSAGE queued to the parent), swallows Escape so a dialog
// never closes from a box, selects all on Ctrl+A and hands dropped files to
// its owner. It can also hold its text within a byte limit counted in code
// page 949 and to digits only: typed and pasted text is fitted on the way
// in, and text that arrives otherwise (an input method) is cut afterwards.
//
// The owner adds the behaviour flags below directly, as a rule right after
// creating the box; they are read when the events arrive.
#pragma once

#include "edit_rules.h"

#include <wx/textctrl.h>

#include <string>

class Q_Edit : public wxTextCtrl {
public:
    Q_Edit();
    Q_Edit(wxWindow *parent, wxWindowID id, const std::string &value = {}, const wxPoint &pos = wxDefaultPosition,
           const wxSize &size = wxDefaultSize, long style = 0);
    bool Create(wxWindow *parent, wxWindowID id, const std::string &value = {},
                const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize, long style = 0);

    // Colours, applied at once. A transparent box draws no background of its
    // own.
    void SetTextColour(const wxColour &colour);
    void SetBackColour(const wxColour &colour);
    void SetTransparentBackground(bool transparent);
    const wxColour &GetTextColour() const { return m_clrText; }
    const wxColour &GetBackColour() const { return m_clrBack; }
    bool IsTransparentBackground() const { return m_bTransparent; }

    // Face (UTF-8), GDI height in pixels, bold.
    void SetTextFont(const std::string &face, int height, bool bold);

    // Repaints the parent under the box (erasing when m_bEraseParent is set),
    // so that a transparent box is drawn again over a fresh background.
    void RedrawTransparent();

    // Files dropped on the box reach the parent as its own wxEVT_DROP_FILES.
    void EnableDropFiles();

    // A display-only box: no caret (GTK draws none in a box that cannot be
    // edited, so the box becomes read-only).
    void SetHideCaret(bool hide);
    bool GetHideCaret() const { return m_bHideCaret; }

    // Limits: bytes of code page 949 (0: none) and digits only.
    void SetByteLimit(size_t maxBytes);
    void SetDigitsOnly(bool digitsOnly);
    const EditRules &GetEditRules() const { return m_rules; }

    // The text as UTF-8, and without carriage returns.
    std::string GetText() const;
    void SetText(const std::string &text);
    std::string GetTextWithoutCR() const;

    // Behaviour flags.
    bool m_bEraseParent = false;   // erase flag of the parent repaints
    bool m_bClearOnClick = false;  // the first left click empties the box (prompt text)
    bool m_bPromptShown = true;    // the text is still the prompt a first click clears
    unsigned m_nNotifyLButtonDown = 0; // posted to the parent (0, 0) on left button down; 0: none
    unsigned m_nNotifyLButtonUp = 0;   // posted to the parent (0, 0) on left button up; 0: none
    unsigned m_nNotifyRButtonDown = 0; // posted with the selection (start | end << 16, 0); 0: none
    bool m_bEatLButtonDown = false; // the box itself ignores left button down
    bool m_bEatRButtonDown = false; // the box itself ignores right button down
    bool m_bWheelToParent = false;  // wheel turns scroll the parent, not the box

private:
    void BindHandlers();
    void ApplyColours();
    size_t BytesOutsideSelection() const;

    void OnCharHook(wxKeyEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnPaste(wxClipboardTextEvent &event);
    void OnText(wxCommandEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnRightDown(wxMouseEvent &event);
    void OnWheel(wxMouseEvent &event);
    void OnDropFiles(wxDropFilesEvent &event);

    wxColour m_clrText{0, 0, 0};
    wxColour m_clrBack{255, 255, 255};
    bool m_bTransparent = false;
    bool m_bHideCaret = false;
    EditRules m_rules;
};
