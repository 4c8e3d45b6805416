#include "CHoverButton.h"

#include "ModalWindows.h"
#include "TooltipMoment.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#ifdef __WXGTK__
#include "gtk_symbols.h"
#endif

#include <wx/dcclient.h>
#include <wx/tooltip.h>

#include <algorithm>

CHoverButton::CHoverButton() : m_blinkTimer(this, kBlinkTimerId)
{
}

CHoverButton::CHoverButton(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
    : m_blinkTimer(this, kBlinkTimerId)
{
    Create(parent, id, pos, size, style);
}

bool CHoverButton::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
{
    // Painted whole by OnPaint, and only where the cell is opaque: the
    // parent's drawing stays visible under the magenta pixels.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "CHoverButton"))
        return false;
    BindHandlers();
    // A window under a box takes no input, and shows no tooltip either.
    WatchModalWindows();
    m_tooltipGate = std::make_unique<CTooltipGate>(*this, [this] { return !IsUnderModalWindow(*this); });
    // Nor one that a click, or a window opened meanwhile, took down.
    KeepTooltipsToTheirMoment();
    return true;
}

void CHoverButton::BindHandlers()
{
    Bind(wxEVT_PAINT, &CHoverButton::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &CHoverButton::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CHoverButton::OnLeave, this);
    Bind(wxEVT_MOTION, &CHoverButton::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &CHoverButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CHoverButton::OnLeftDown, this); // a quick second click is a click too
    Bind(wxEVT_LEFT_UP, &CHoverButton::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &CHoverButton::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CHoverButton::OnKeyUp, this);
    Bind(wxEVT_TIMER, &CHoverButton::OnBlinkTimer, this, kBlinkTimerId);
}

CHoverButton::~CHoverButton()
{
    m_blinkTimer.Stop();
}

bool CHoverButton::LoadBitmap(unsigned resourceId)
{
    const SkinInfo *skin = FindSkin(resourceId);
    if (skin == nullptr) {
        m_strip = wxBitmap();
        m_stripName.clear();
        m_cellSize = {0, 0};
        Refresh();
        return false;
    }
    return LoadBitmap(skin->name);
}

bool CHoverButton::LoadBitmap(std::string_view skinName)
{
    m_showsAlternate = false;
    const bool loaded = LoadStrip(skinName, true);
    m_normalName = std::string(skinName);
    return loaded;
}

bool CHoverButton::LoadStrip(std::string_view skinName, bool resize)
{
    // Only the strip's size now: its pictures are decoded when the button is
    // first painted, so that buttons of pages never shown hold none. The
    // decoded strip is shared with every button of the same skin.
    m_strip = wxBitmap();
    m_stripName = std::string(skinName);
    m_cellSize = {0, 0};
    const wxSize size = SkinBitmapSize(skinName);
    const int cellWidth = HoverCellWidth(size.x);
    if (cellWidth > 0 && size.y > 0) {
        m_cellSize = {cellWidth, size.y};
    } else {
        m_stripName.clear();
        LoadSkinBitmap(skinName); // says on stderr which file is missing or unreadable
    }
    if (resize) {
        InvalidateBestSize();
        SetSize(m_cellSize); // keeps the position
    }
    Refresh();
    return m_cellSize.x > 0;
}

void CHoverButton::SetCheck(int checked, int second)
{
    m_state.checked = checked != 0;
    m_checkArgument = second;
    Refresh();
}

void CHoverButton::SetToolTipText(const std::string *text, bool activate)
{
    if (text == nullptr)
        return;
    m_toolTip = *text;
    if (activate)
        SetToolTip(wxString::FromUTF8(m_toolTip));
    else
        UnsetToolTip();
}

bool CHoverButton::StartBlink(unsigned alternateId, unsigned periodMs, int count)
{
    const SkinInfo *skin = FindSkin(alternateId);
    if (skin == nullptr)
        return false;
    return StartBlink(skin->name, periodMs, count);
}

bool CHoverButton::StartBlink(std::string_view alternateName, unsigned periodMs, int count)
{
    m_alternateName = std::string(alternateName);
    StartBlinkState(m_blink, count);
    m_blinkTimer.Stop();
    if (m_blink.counter < 1 || periodMs == 0)
        return false;
    return m_blinkTimer.Start(static_cast<int>(periodMs));
}

void CHoverButton::OnBlinkTimer(wxTimerEvent &)
{
    const BlinkTick tick = TickBlink(m_blink);
    m_showsAlternate = tick.showAlternate;
    LoadStrip(tick.showAlternate ? m_alternateName : m_normalName, false);
    if (!tick.keepRunning)
        m_blinkTimer.Stop();
}

void CHoverButton::SetTextFont(int height, bool bold, const std::string &face)
{
    SetFont(SkinFont(face, height, bold));
    Refresh();
}

void CHoverButton::PostClick()
{
    auto *event = new wxCommandEvent(wxEVT_BUTTON, GetId());
    event->SetEventObject(this);
    wxQueueEvent(this, event);
}

bool CHoverButton::Enable(bool enable)
{
    if (!enable) {
        m_capture.Release();
        Apply(HoverInput::Disabled);
    }
    const bool changed = wxControl::Enable(enable);
    Refresh();
    return changed;
}

void CHoverButton::Apply(HoverInput input)
{
    const HoverButtonState before = m_state;
    const bool click = ApplyHoverInput(m_state, input);
    if (before.hover != m_state.hover || before.pressed != m_state.pressed)
        Refresh();
    if (m_state.hover && !m_bWatchesPointer) {
        m_bWatchesPointer = true;
        m_bTookInput = !IsUnderModalWindow(*this);
        Bind(wxEVT_IDLE, &CHoverButton::OnIdle, this);
    }
    if (click) {
        wxCommandEvent event(wxEVT_BUTTON, GetId());
        event.SetEventObject(this);
        HandleWindowEvent(event);
    }
}

void CHoverButton::DrawCaption(wxDC &dc) const
{
    // The caption goes over the cell, inside a one-pixel margin, centred on
    // one line; it is drawn again at every paint.
    const wxRect textRect(1, 1, std::max(0, m_cellSize.x - 2), std::max(0, m_cellSize.y - 2));
    wxDCClipper clip(dc, textRect);
    dc.SetFont(GetFont());
    const wxString caption = wxString::FromUTF8(m_strText);
    if (!m_bTransparent) {
        // An opaque caption wipes a band the width of 27 spaces (or of the
        // caption, when wider) behind itself, as the design drew it.
        const wxSize textSize = dc.GetTextExtent(caption);
        const int band = std::max(dc.GetTextExtent(wxString(' ', 27)).x, textSize.x);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(m_clrBack));
        dc.DrawRectangle(textRect.x + (textRect.width - band) / 2, textRect.y + (textRect.height - textSize.y) / 2,
                         band, textSize.y);
    }
    dc.SetTextForeground(m_clrText);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(caption, textRect, wxALIGN_CENTER);
}

void CHoverButton::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    if (m_cellSize.x <= 0)
        return;
    // A window drawn again (shown after a click hid it) must not show a
    // hover the pointer has long left.
    if (PointerLeftUnheard())
        ApplyHoverInput(m_state, HoverInput::Leave);
    if (!m_strip.IsOk() && !m_stripName.empty()) {
        m_strip = LoadSkinBitmap(m_stripName);
        // A file that cannot be decoded is not tried at every paint.
        if (!m_strip.IsOk())
            m_stripName.clear();
    }
    if (m_strip.IsOk()) {
        // The strip drawn so that the current cell lies on the button, the
        // rest clipped away.
        wxDCClipper clip(dc, wxRect(wxPoint(0, 0), m_cellSize));
        dc.DrawBitmap(m_strip, -static_cast<int>(GetCurrentCell()) * m_cellSize.x, 0, true);
    }
    if (!m_strText.empty())
        DrawCaption(dc);
}

bool CHoverButton::PointerLeftUnheard() const
{
    return m_state.hover && !m_capture.IsHeld() &&
           !(IsShownOnScreen() && GetScreenRect().Contains(wxGetMousePosition()));
}

void CHoverButton::OnIdle(wxIdleEvent &event)
{
    event.Skip();
    if (!m_state.hover) {
        m_bWatchesPointer = false;
        Unbind(wxEVT_IDLE, &CHoverButton::OnIdle, this);
        return;
    }
    // A box that opened while the pointer rested here took the window's
    // input without a word to the button: a tooltip shown before must go.
    const bool takesInput = !IsUnderModalWindow(*this);
    if (m_bTookInput && !takesInput && m_tooltipGate)
        m_tooltipGate->Recheck();
    m_bTookInput = takesInput;
    // A window under a box or disabled hears no leave, nor does a hidden
    // one: the pointer is looked at instead.
    if (PointerLeftUnheard())
        Apply(HoverInput::Leave);
}

void CHoverButton::ShowHandCursor()
{
    if (m_bHandCursor)
        return;
    m_bHandCursor = true;
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void CHoverButton::OnEnter(wxMouseEvent &event)
{
    ShowHandCursor();
    Apply(HoverInput::Enter);
    event.Skip();
}

void CHoverButton::OnLeave(wxMouseEvent &event)
{
    // While the button holds the mouse, crossing its edge is judged by the
    // motion handler.
    if (!m_capture.IsHeld())
        Apply(HoverInput::Leave);
    event.Skip();
}

void CHoverButton::OnMotion(wxMouseEvent &event)
{
    const bool inside = GetClientRect().Contains(event.GetPosition());
    if (inside)
        ShowHandCursor();
    if (inside && !m_state.hover)
        Apply(HoverInput::Enter);
    else if (!inside && m_state.hover)
        Apply(HoverInput::Leave);
    event.Skip();
}

void CHoverButton::OnLeftDown(wxMouseEvent &)
{
    if (!HasFocus() && AcceptsFocus())
        SetFocus();
    m_capture.Capture();
    Apply(HoverInput::LeftDown);
}

void CHoverButton::OnLeftUp(wxMouseEvent &event)
{
    m_capture.Release();
    const bool inside = GetClientRect().Contains(event.GetPosition());
    if (!inside)
        Apply(HoverInput::Leave);
    Apply(inside ? HoverInput::LeftUpInside : HoverInput::LeftUpOutside);
}

void CHoverButton::OnCaptureLost()
{
    Apply(HoverInput::LeftUpOutside);
    Apply(HoverInput::Leave);
}

void CHoverButton::OnKeyDown(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) {
        if (!m_state.armed)
            Apply(HoverInput::SpaceDown);
        return;
    }
    event.Skip();
}

void CHoverButton::OnKeyUp(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_SPACE) {
        Apply(HoverInput::SpaceUp);
        return;
    }
    event.Skip();
}

#ifdef __WXGTK__
void CHoverButton::GTKHandleRealized()
{
    wxControl::GTKHandleRealized();
    // The toolkit gives every window of wx's own an input method whose
    // window is the button's. The X input method (the one a Korean desktop
    // uses) asks the display for a window of its own for it at the first
    // focus, and such a window is painted over an unpainted back: the
    // strip's transparent corners then show black, or whatever stood there
    // before. The button takes no text, so its method gets no window.
    using SetClientWindowFn = void (*)(GtkIMContext *, void *);
    static const auto setClientWindow = gtk_symbols::Lookup<SetClientWindowFn>("gtk_im_context_set_client_window");
    if (m_imContext != nullptr && setClientWindow != nullptr)
        setClientWindow(m_imContext, nullptr);
}

int CHoverButton::GTKIMFilterKeypress(GdkEventKey *) const
{
    return 0;
}
#endif

const std::string &CHoverButton::GetShownBitmapName() const
{
    return m_showsAlternate ? m_alternateName : m_normalName;
}

CHoverButton *NewHoverButton(wxWindow *parent, unsigned bitmapId, wxWindowID id)
{
    auto *button = new CHoverButton(parent, id);
    button->LoadBitmap(bitmapId);
    return button;
}
