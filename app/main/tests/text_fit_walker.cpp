#include "text_fit_walker.h"

#include "CFlatHeaderCtrl.h"
#include "CHoverButton.h"
#include "CImageComboBox.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Long enough that no minimum width of the toolkit's hides the padding.
const wxString &SampleText()
{
    static const wxString text = wxString::FromUTF8("가나다라마바사 0123456789");
    return text;
}

std::string Describe(const wxWindow &control)
{
    std::string text = control.GetClassInfo() ? wxString(control.GetClassInfo()->GetClassName()).utf8_string() : "?";
    text += " #" + std::to_string(control.GetId());
    const wxFont font = control.GetFont();
    char size[32];
    std::snprintf(size, sizeof size, " %.2fpt", font.GetFractionalPointSize());
    text += " (" + font.GetFaceName().utf8_string() + size + (font.GetWeight() >= wxFONTWEIGHT_BOLD ? " bold)" : ")");
    return text;
}

// The room GTK gave the control's widget: more than the window asked for
// when the widget's minimum is larger (the text then spills over the
// control's neighbours or out of its window); the window's own size where
// GTK is not there to ask.
wxSize Allocated(const wxWindow &control)
{
    using AllocatedFn = int (*)(void *widget);
    static const auto width = reinterpret_cast<AllocatedFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    static const auto height = reinterpret_cast<AllocatedFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    void *widget = control.GetHandle();
    if (!width || !height || widget == nullptr)
        return control.GetSize();
    return wxSize(width(widget), height(widget));
}

// The vertical bar GTK gave a scrolled window: null when the window is
// none (GTK's scrolled windows are those wx made with scroll bars). Its
// "overlay-indicator" style marks a bar drawn over the content only while
// the mouse is on it.
struct VerticalBar {
    void *widget = nullptr;
    bool overlay = false;
    bool mapped = false;
    double content = 0; // the height of what it scrolls
    double area = 0;    // the height of what shows of it
};
VerticalBar VerticalBarOf(const wxWindow &window)
{
    using TypeFn = unsigned long (*)();
    using IsAFn = int (*)(void *instance, unsigned long type);
    using WidgetFn = void *(*)(void *widget);
    using HasClassFn = int (*)(void *context, const char *name);
    using MappedFn = int (*)(void *widget);
    using ValueFn = double (*)(void *adjustment);
    const auto find = [](const char *name) { return ::dlsym(RTLD_DEFAULT, name); };
    static const auto scrolledType = reinterpret_cast<TypeFn>(find("gtk_scrolled_window_get_type"));
    static const auto isA = reinterpret_cast<IsAFn>(find("g_type_check_instance_is_a"));
    static const auto barOf = reinterpret_cast<WidgetFn>(find("gtk_scrolled_window_get_vscrollbar"));
    static const auto adjustmentOf = reinterpret_cast<WidgetFn>(find("gtk_scrolled_window_get_vadjustment"));
    static const auto upper = reinterpret_cast<ValueFn>(find("gtk_adjustment_get_upper"));
    static const auto lower = reinterpret_cast<ValueFn>(find("gtk_adjustment_get_lower"));
    static const auto page = reinterpret_cast<ValueFn>(find("gtk_adjustment_get_page_size"));
    static const auto styleOf = reinterpret_cast<WidgetFn>(find("gtk_widget_get_style_context"));
    static const auto hasClass = reinterpret_cast<HasClassFn>(find("gtk_style_context_has_class"));
    static const auto mapped = reinterpret_cast<MappedFn>(find("gtk_widget_get_mapped"));
    VerticalBar bar;
    void *widget = window.GetHandle();
    if (!scrolledType || !isA || !barOf || !adjustmentOf || !upper || !lower || !page || !styleOf || !hasClass ||
        !mapped || widget == nullptr || !isA(widget, scrolledType()))
        return bar;
    bar.widget = barOf(widget);
    void *adjustment = adjustmentOf(widget);
    if (bar.widget == nullptr || adjustment == nullptr)
        return {};
    bar.overlay = hasClass(styleOf(bar.widget), "overlay-indicator") != 0;
    bar.mapped = mapped(bar.widget) != 0;
    bar.content = upper(adjustment) - lower(adjustment);
    bar.area = page(adjustment);
    return bar;
}

bool Fits(const wxSize &need, const wxSize &area)
{
    return need.x <= area.x && need.y <= area.y;
}

class Walk {
public:
    Walk(const std::string &windowName, const ControlPadding &padding) : m_window(windowName), m_padding(padding) {}

    void Visit(wxWindow &w)
    {
        if (!w.IsShownOnScreen())
            return;
        Check(w);
        for (wxWindow *child : w.GetChildren())
            if (!child->IsTopLevel())
                Visit(*child);
    }
    std::vector<TextClip> Clips() && { return std::move(m_clips); }

private:
    void Add(const wxWindow &control, const wxString &text, const wxSize &need, const wxSize &area)
    {
        if (Fits(need, area))
            return;
        m_clips.push_back({m_window, Describe(control), text.utf8_string(), need, area});
    }
    // A text box's or combo box's room for text: its height counts even
    // when it shows none (a box too low cuts what is typed).
    static wxSize NeedOfTextBox(const wxWindow &control, const wxString &text, const wxSize &padding)
    {
        const wxSize extent = TextExtentIn(control, text.empty() ? wxString::FromUTF8("가") : text);
        return wxSize(text.empty() ? padding.x : extent.x + padding.x, extent.y + padding.y);
    }

    void Check(wxWindow &w)
    {
        CheckScrollBar(w);
        if (dynamic_cast<wxControl *>(&w) != nullptr && !w.IsTopLevel()) {
            const wxSize allocated = Allocated(w);
            if (!Fits(allocated, w.GetSize()))
                m_clips.push_back({m_window, Describe(w) + " spills out of its box",
                                   w.GetLabel().utf8_string(), allocated, w.GetSize()});
        }
        if (auto *hover = dynamic_cast<CHoverButton *>(&w)) {
            if (hover->m_strText.empty())
                return;
            const wxString caption = wxString::FromUTF8(hover->m_strText);
            // The caption is drawn inside a one-pixel margin of the face.
            Add(w, caption, TextExtentIn(w, caption), hover->GetCellSize() - wxSize(2, 2));
            return;
        }
        if (auto *header = dynamic_cast<CFlatHeaderCtrl *>(&w)) {
            for (int i = 0; i < header->GetItemCount(); ++i) {
                const CFlatHeaderCtrl::Item &item = header->GetItem(i);
                if (item.width <= 0 || item.title.empty() ||
                    (item.format & (HeaderFormat::Bitmap | HeaderFormat::Image | HeaderFormat::OwnerDraw)))
                    continue;
                const wxString title = wxString::FromUTF8(item.title);
                // Drawn inside the spacing on either side of the item.
                Add(w, title, TextExtentIn(w, title) + wxSize(2 * kHeaderSpacing, 0),
                    wxSize(item.width, header->GetClientSize().y));
            }
            return;
        }
        if (auto *list = dynamic_cast<wxListCtrl *>(&w)) {
            if (!list->InReportView())
                return;
            CheckRowsInView(*list);
            if (list->HasFlag(wxLC_NO_HEADER))
                return;
            for (int i = 0; i < list->GetColumnCount(); ++i) {
                wxListItem column;
                column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
                list->GetColumn(i, column);
                if (column.GetWidth() <= 0 || column.GetText().empty())
                    continue;
                const wxSize extent = TextExtentIn(w, column.GetText());
                Add(w, column.GetText(), wxSize(extent.x + m_padding.listHeader, extent.y),
                    wxSize(column.GetWidth(), list->GetClientSize().y));
            }
            return;
        }
        if (auto *text = dynamic_cast<wxStaticText *>(&w)) {
            const wxString label = text->GetLabelText();
            if (label.empty())
                return;
            Add(w, label, TextExtentIn(w, label), w.GetClientSize());
            CheckFrameEdge(*text, label);
            CheckBesidePictures(*text, label);
            return;
        }
        if (auto *check = dynamic_cast<wxCheckBox *>(&w)) {
            const wxString label = check->GetLabelText();
            if (!label.empty())
                Add(w, label, TextExtentIn(w, label) + m_padding.check, w.GetSize());
            return;
        }
        if (auto *radio = dynamic_cast<wxRadioButton *>(&w)) {
            const wxString label = radio->GetLabelText();
            if (!label.empty())
                Add(w, label, TextExtentIn(w, label) + m_padding.radio, w.GetSize());
            return;
        }
        if (auto *button = dynamic_cast<wxAnyButton *>(&w)) {
            const wxString label = button->GetLabelText();
            if (!label.empty() && !button->GetBitmap().IsOk())
                Add(w, label, TextExtentIn(w, label) + m_padding.button, w.GetSize());
            return;
        }
        if (auto *images = dynamic_cast<CImageComboBox *>(&w)) {
            // Any item, once chosen, is drawn in the box's text area, 3
            // pixels in from its left and 6 plus the picture short of its
            // right; the open list's rows are wider.
            for (unsigned i = 0; i < images->GetCount(); ++i) {
                const wxString item = images->GetString(i);
                const wxSize extent = TextExtentIn(w, item);
                Add(w, item, wxSize(extent.x + 9 + images->GetImageSize().x, extent.y),
                    images->GetTextRect().GetSize());
            }
            return;
        }
        if (auto *combo = dynamic_cast<wxComboBox *>(&w)) {
            const wxString value = combo->GetValue();
            Add(w, value, NeedOfTextBox(w, value, m_padding.combo), w.GetSize());
            return;
        }
        if (auto *choice = dynamic_cast<wxChoice *>(&w)) {
            const wxString value = choice->GetStringSelection();
            Add(w, value, NeedOfTextBox(w, value, m_padding.choice), w.GetSize());
            return;
        }
        if (auto *box = dynamic_cast<wxTextCtrl *>(&w)) {
            if (box->IsMultiLine())
                return;
            const wxString value = box->GetValue();
            Add(w, value, NeedOfTextBox(w, value, m_padding.entry), w.GetSize());
            return;
        }
    }

    // A window whose content is taller than its area shows its bar: a bar
    // drawn only while the mouse is over it leaves the user no sign that
    // there is more below.
    void CheckScrollBar(wxWindow &w)
    {
        const VerticalBar bar = VerticalBarOf(w);
        if (bar.widget == nullptr || bar.content <= bar.area || (bar.mapped && !bar.overlay))
            return;
        m_clips.push_back({m_window,
                           Describe(w) + (bar.overlay ? " shows its scroll bar only under the mouse"
                                                      : " hides its scroll bar"),
                           "", wxSize(w.GetClientSize().x, static_cast<int>(bar.content)),
                           wxSize(w.GetClientSize().x, static_cast<int>(bar.area))});
    }

    // A list that cannot be scrolled shows every row whole: a row its box
    // cuts can never be seen.
    void CheckRowsInView(wxListCtrl &list)
    {
        if (list.HasScrollbar(wxVERTICAL) && list.GetScrollRange(wxVERTICAL) > list.GetScrollThumb(wxVERTICAL))
            return;
        const int height = list.GetClientSize().y;
        for (long row = 0; row < list.GetItemCount(); ++row) {
            wxRect rect;
            if (!list.GetItemRect(row, rect) || rect.GetBottom() < height)
                continue;
            m_clips.push_back({m_window, Describe(list) + " cuts row " + std::to_string(row),
                               list.GetItemText(row, list.GetColumnCount() > 1 ? 1 : 0).utf8_string(),
                               wxSize(rect.width, rect.GetBottom() + 1), list.GetClientSize()});
        }
    }

    // A window without the toolkit's frame draws its own along its edges: a
    // text that reaches the outermost pixel of such a window is drawn under
    // that frame.
    void CheckFrameEdge(const wxStaticText &text, const wxString &label)
    {
        wxWindow *top = wxGetTopLevelParent(const_cast<wxStaticText *>(&text));
        if (top == nullptr || top->GetWindowStyleFlag() & (wxCAPTION | wxRESIZE_BORDER) ||
            top->GetClientSize() != top->GetSize())
            return;
        const wxRect box(top->ScreenToClient(text.GetScreenPosition()), text.GetSize());
        const int width = TextExtentIn(text, label).x;
        int from = box.x;
        if (text.HasFlag(wxALIGN_RIGHT))
            from = box.GetRight() + 1 - width;
        else if (text.HasFlag(wxALIGN_CENTRE_HORIZONTAL))
            from = box.x + (box.width - width) / 2;
        const int room = top->GetClientSize().x - 1; // the frame's column
        if (from < 1 || from + width > room)
            m_clips.push_back({m_window, Describe(text) + " runs into its window's frame", label.utf8_string(),
                               wxSize(from + width, box.height), wxSize(room, box.height)});
    }

    // A text beside a picture keeps a gap from it: a letter that touches
    // the picture (or is drawn under it) reads as part of the picture. A
    // picture the text stands on whole is its background and is left out.
    void CheckBesidePictures(const wxStaticText &text, const wxString &label)
    {
        constexpr int kGap = 2;
        const wxRect box = text.GetRect();
        const wxSize extent = TextExtentIn(text, label);
        int from = box.x;
        if (text.HasFlag(wxALIGN_RIGHT))
            from = box.GetRight() + 1 - extent.x;
        else if (text.HasFlag(wxALIGN_CENTRE_HORIZONTAL))
            from = box.x + (box.width - extent.x) / 2;
        const wxRect drawn(from, box.y, extent.x, std::min(extent.y, box.height));
        for (wxWindow *sibling : text.GetParent()->GetChildren()) {
            if (dynamic_cast<wxStaticBitmap *>(sibling) == nullptr || !sibling->IsShownOnScreen())
                continue;
            const wxRect picture = sibling->GetRect();
            if (picture.Contains(drawn) || !picture.Inflate(kGap, 0).Intersects(drawn))
                continue;
            m_clips.push_back({m_window,
                               Describe(text) + " drawn from x=" + std::to_string(drawn.x) + " touches the picture #" +
                                   std::to_string(sibling->GetId()) + " ending at x=" +
                                   std::to_string(picture.GetRight()),
                               label.utf8_string(), drawn.GetSize(), box.GetSize()});
        }
    }

    std::string m_window;
    const ControlPadding &m_padding;
    std::vector<TextClip> m_clips;
};

// Whether the whole of window lies within every window it sits in (a page
// scrolled inside a smaller one shows only part of itself).
bool WhollyInView(wxWindow &window)
{
    const wxRect rect = window.GetScreenRect();
    for (wxWindow *outer = window.GetParent(); outer != nullptr; outer = outer->GetParent()) {
        const wxRect area(outer->ClientToScreen(wxPoint(0, 0)), outer->GetClientSize());
        if (!area.Contains(rect))
            return false;
        if (outer->IsTopLevel())
            break;
    }
    return true;
}

wxWindow *FirstShown(wxWindow &top, const std::function<bool(wxWindow &)> &is)
{
    if (!top.IsShownOnScreen())
        return nullptr;
    if (is(top) && WhollyInView(top))
        return &top;
    for (wxWindow *child : top.GetChildren())
        if (!child->IsTopLevel())
            if (wxWindow *found = FirstShown(*child, is))
                return found;
    return nullptr;
}

} // namespace

std::string TextClip::Describe() const
{
    return window + ": " + control + " \"" + text + "\" needs " + std::to_string(extent.x) + "x" +
           std::to_string(extent.y) + ", has " + std::to_string(area.x) + "x" + std::to_string(area.y);
}

wxSize TextExtentIn(const wxWindow &window, const wxString &text)
{
    wxClientDC dc(const_cast<wxWindow *>(&window));
    dc.SetFont(window.GetFont());
    return dc.GetMultiLineTextExtent(text);
}

ControlPadding ControlPadding::Measure(wxWindow &parent)
{
    ControlPadding padding;
    // The size the toolkit gave the control when it was made.
    const auto room = [](wxWindow *control, const wxString &text) {
        const wxSize room = control->GetSize() - TextExtentIn(*control, text);
        control->Destroy();
        return room;
    };
    // Exactly fitting: wx's own minimum size of a button is no room the text
    // needs.
    padding.button = room(new wxButton(&parent, wxID_ANY, SampleText(), wxDefaultPosition, wxDefaultSize,
                                       wxBU_EXACTFIT),
                          SampleText());
    padding.check = room(new wxCheckBox(&parent, wxID_ANY, SampleText()), SampleText());
    padding.radio = room(new wxRadioButton(&parent, wxID_ANY, SampleText(), wxDefaultPosition, wxDefaultSize,
                                           wxRB_SINGLE),
                         SampleText());
    const wxArrayString samples(1, &SampleText());
    padding.choice = room(new wxChoice(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, samples), SampleText());
    padding.combo = room(new wxComboBox(&parent, wxID_ANY, SampleText(), wxDefaultPosition, wxDefaultSize, samples),
                         SampleText());
    // A text box's natural width is a fixed number of characters: its width
    // is the frame's only when the box is made to fit its text.
    auto *entry = new wxTextCtrl(&parent, wxID_ANY, SampleText());
    padding.entry = wxSize(entry->GetSizeFromTextSize(TextExtentIn(*entry, SampleText()).x).x, entry->GetSize().y) -
                    TextExtentIn(*entry, SampleText());
    entry->Destroy();
    auto *list = new wxListCtrl(&parent, wxID_ANY, wxDefaultPosition, wxSize(400, 100), wxLC_REPORT);
    list->InsertColumn(0, SampleText());
    list->SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER);
    padding.listHeader = list->GetColumnWidth(0) - TextExtentIn(*list, SampleText()).x;
    list->Destroy();
    return padding;
}

std::vector<TextClip> FindClippedTexts(wxWindow &top, const std::string &windowName, const ControlPadding &padding)
{
    Walk walk(windowName, padding);
    walk.Visit(top);
    return std::move(walk).Clips();
}

wxWindow *FirstShownCheckBox(wxWindow &top)
{
    return FirstShown(top, [](wxWindow &w) { return dynamic_cast<wxCheckBox *>(&w) != nullptr; });
}

wxWindow *FirstShownRadio(wxWindow &top)
{
    return FirstShown(top, [](wxWindow &w) { return dynamic_cast<wxRadioButton *>(&w) != nullptr; });
}
