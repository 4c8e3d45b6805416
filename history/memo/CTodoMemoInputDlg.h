// One to-do memo as a sticky note on the desktop: a captionless coloured
// window whose text the user types directly. It stores itself while the user
// types (through the note manager's to-do operations), can be recoloured,
// moved by its body and resized by its bottom-right corner.
#pragma once

#include "CMouseCapture.h"
#include "todo_record.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

class CHoverButton;
class CTodoNoteBook;
class wxStaticText;
class wxTextCtrl;

// What a note asks of the windows around it.
struct TodoNoteHost {
    std::function<void()> openNew;                                                // "+"
    std::function<void(wxWindow *note, wxTextCtrl *edit)> openSymbols;            // "특"
    std::function<void(const std::string &strPhone)> dial;                        // "전화"
    std::function<void(const std::string &strPhone, const std::string &strName)> message;  // "문자"
    std::function<void(wxWindow *note)> closed;                                   // "X"
};

class CTodoMemoInputDlg : public wxDialog {
public:
    static constexpr int IDC_BTN_NEW = 1114;
    static constexpr int IDC_BTN_SYMBOL = 1088;
    static constexpr int IDC_BTN_CLOSE = 1123;
    static constexpr int IDC_EDIT_CALL = 1129;
    static constexpr int IDC_BTN_DIAL = 1063;
    static constexpr int IDC_BTN_SMS = 1085;
    static constexpr int IDC_EDIT_MEMO = 1137;
    static constexpr int IDC_EDIT_COUNTER = 1220;
    static constexpr int kSaveTimerId = 4;

    CTodoMemoInputDlg(wxWindow *pParent, CTodoNoteBook &book, TodoNoteHost host, const CTodoMemoTbData &memo);
    ~CTodoMemoInputDlg() override;

    void TodoMemoSave();
    void SetColour(int nColourIdx);

    CTodoMemoTbData m_TodoMemoData;

    wxTextCtrl *MemoEdit() const { return m_edit; }
    std::string CounterText() const;

private:
    // The box's text as the memo stores and counts it: CR LF line breaks.
    std::string NoteText() const;
    void OnTextChanged();
    void ArmSaveTimer();
    void ShowMenu();
    void Relayout();
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    bool InSizingCorner(const wxPoint &pt) const;

    CTodoNoteBook &m_book;
    TodoNoteHost m_host;
    CHoverButton *m_btnNew = nullptr;
    CHoverButton *m_btnSymbol = nullptr;
    CHoverButton *m_btnClose = nullptr;
    CHoverButton *m_btnDial = nullptr;
    CHoverButton *m_btnSms = nullptr;
    wxStaticText *m_call = nullptr;
    wxTextCtrl *m_edit = nullptr;
    wxStaticText *m_counter = nullptr;
    wxTimer m_saveTimer;
    bool m_bSizing = false;
    wxPoint m_dragOffset;
    bool m_bInTextUpdate = false;
    // Held while the body moves the note or the corner sizes it.
    CMouseCapture m_capture{this, [this] { m_bSizing = false; }};
};
