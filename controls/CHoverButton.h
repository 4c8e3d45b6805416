// The skinned push button of the program's windows. Its face is a strip of
// four equal cells (normal, hover, pressed, disabled); magenta pixels let the
// window behind show through, so curved buttons sit on any background. It
// shows a hover face, can hold the pressed face as "checked" (tabs and
// toggles), can draw a caption over the bitmap, carries a tooltip and can
// blink between two bitmaps. A click (mouse, or space while it has the
// focus) sends wxEVT_BUTTON with the button's id to the button and its
// parents, as a wxButton does. The focus is taken on a click and by Tab, but
// never drawn.
#pragma once

#include "CMouseCapture.h"
#include "CTooltipGate.h"
#include "hover_button_state.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/control.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <string_view>

class CHoverButton : public wxControl {
public:
    // Timer id of the blink.
    static constexpr int kBlinkTimerId = 589;

    CHoverButton();
    CHoverButton(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                 const wxSize &size = wxDefaultSize, long style = 0);
    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                const wxSize &size = wxDefaultSize, long style = 0);
    ~CHoverButton() override;

    // Loads a strip by resource number (skin_names.h) or skin file name and
    // sizes the button to one cell without moving it. False, with no strip
    // and a zero cell, when the bitmap cannot be loaded.
    bool LoadBitmap(unsigned resourceId);
    bool LoadBitmap(std::string_view skinName);
    // The skin file name of the strip the button shows; empty before one
    // is loaded.
    const std::string &GetSkinName() const { return m_normalName; }

    // Holds (1) or releases (0) the pressed face. The second value is kept
    // as given; only the first affects drawing.
    void SetCheck(int checked, int second = 2);
    int GetCheck() const { return m_state.checked ? 1 : 0; }
    int GetCheckArgument() const { return m_checkArgument; }

    // The tooltip: nothing when text is null; otherwise its text, shown when
    // activate is set and withdrawn (text kept) when it is not. It never
    // shows while a box runs over the button's window.
    void SetToolTipText(const std::string *text, bool activate = true);
    void SetToolTipText(const std::string &text, bool activate = true) { SetToolTipText(&text, activate); }
    const std::string &GetToolTipTextUtf8() const { return m_toolTip; }

    // Alternates between the alternate bitmap and the current one, count
    // times each, one face per period; ends on the current bitmap.
    bool StartBlink(unsigned alternateId, unsigned periodMs, int count);
    bool StartBlink(std::string_view alternateName, unsigned periodMs, int count);
    bool IsBlinking() const { return m_blinkTimer.IsRunning(); }

    // Caption font: GDI height in pixels, bold, face (UTF-8).
    void SetTextFont(int height, bool bold, const std::string &face);

    // Queues a click, as a posted BM_CLICK would.
    void PostClick();

    // The cell the next paint draws, and one cell's size.
    HoverCell GetCurrentCell() const { return ChooseHoverCell(m_state, IsThisEnabled()); }
    // The skin file of the strip loaded last (not the blink's alternate),
    // and of the strip the next paint draws from.
    const std::string &GetBitmapName() const { return m_normalName; }
    const std::string &GetShownBitmapName() const;
    wxSize GetCellSize() const { return m_cellSize; }
    // Whether the strip's pictures are held decoded (from the first paint).
    bool HoldsStripPictures() const { return m_strip.IsOk(); }
    // Lets go of the decoded strip; the next paint decodes it again.
    void ReleasePictures() { m_strip = wxBitmap(); }
    bool IsHover() const { return m_state.hover; }
    bool IsPressed() const { return m_state.pressed; }

    bool Enable(bool enable = true) override;
    bool AcceptsFocusFromKeyboard() const override { return IsShown() && IsEnabled(); }

    // Caption and its colours; owners set them directly and the next paint
    // uses them. An empty caption draws no text.
    std::string m_strText;
    bool m_bTransparent = false;
    wxColour m_clrBack{255, 255, 255};
    wxColour m_clrText{0, 0, 0};

protected:
    wxSize DoGetBestClientSize() const override { return m_cellSize; }
#ifdef __WXGTK__
    // The button takes no text: it gives the toolkit's input method no
    // window (see the .cpp) and passes it no key.
    void GTKHandleRealized() override;
    int GTKIMFilterKeypress(GdkEventKey *event) const override;
#endif

private:
    void BindHandlers();
    bool LoadStrip(std::string_view skinName, bool resize);
    void Apply(HoverInput input);
    void DrawCaption(wxDC &dc) const;

    void OnPaint(wxPaintEvent &event);
    void OnEnter(wxMouseEvent &event);
    void OnLeave(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnCaptureLost();
    void OnKeyDown(wxKeyEvent &event);
    void OnKeyUp(wxKeyEvent &event);
    void OnBlinkTimer(wxTimerEvent &event);
    void OnIdle(wxIdleEvent &event);
    void ShowHandCursor();
    // Whether the pointer is away from the button while it shows the hover
    // face without having heard the pointer leave.
    bool PointerLeftUnheard() const;

    HoverButtonState m_state;
    int m_checkArgument = 0;
    // The skin's strip of the four state cells side by side, shared with
    // every other button of the same skin; a paint shows one cell of it.
    wxBitmap m_strip;
    // The skin file the first paint decodes m_strip from.
    std::string m_stripName;
    wxSize m_cellSize{0, 0};
    std::string m_normalName;
    std::string m_alternateName;
    bool m_showsAlternate = false;
    BlinkState m_blink;
    wxTimer m_blinkTimer;
    std::string m_toolTip;
    // The hand over the button, set when the mouse first comes over it: the
    // first hand cursor of a run loads the cursor theme, which would delay
    // every window that opens with buttons.
    bool m_bHandCursor = false;
    // Held from a press to its release.
    CMouseCapture m_capture{this, [this] { OnCaptureLost(); }};
    // While the hover face shows, every idle time looks where the pointer
    // is: a box or window the click opened, a window hidden or disabled
    // under the pointer, take the pointer away without a leave.
    bool m_bWatchesPointer = false;
    // Whether the button took input at the last look (no box over its
    // window).
    bool m_bTookInput = true;
    std::unique_ptr<CTooltipGate> m_tooltipGate;
};

// A button showing the strip of a resource number, for windows that build
// their buttons in code; sized to one cell.
CHoverButton *NewHoverButton(wxWindow *parent, unsigned bitmapId, wxWindowID id = wxID_ANY);
