/*
 * Raises minimum sizes and renews cached measurements so that texts are not cut off. Labels are
 * measured with a device context, while text boxes and pages are asked for their best size again
 * once the old answer is dropped. The walks go down through the child windows and skip top-level
 * ones.
 */
#include "FitToTexts.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

void ForgetBestSizes(wxWindow &window)
{
    for (wxWindow *child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        child->InvalidateBestSize();
        ForgetBestSizes(*child);
    }
}

template <class Visit> void ForEachOneLineBox(wxWindow &window, const Visit &visit)
{
    for (wxWindow *child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (auto *box = dynamic_cast<wxTextCtrl *>(child); box != nullptr && !box->IsMultiLine())
            visit(*box);
        ForEachOneLineBox(*child, visit);
    }
}

} // namespace

void FitLabelsToTheirTexts(wxWindow &window)
{
    for (wxWindow *child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (auto *text = dynamic_cast<wxStaticText *>(child)) {
            const wxString label = text->GetLabelText();
            if (!label.empty()) {
                wxClientDC dc(text);
                dc.SetFont(text->GetFont());
                const wxSize extent = dc.GetMultiLineTextExtent(label);
                const wxSize min = text->GetMinSize();
                // A text of fixed width (a counter that changes) keeps the
                // width its window gives it.
                const int width = text->HasFlag(wxST_NO_AUTORESIZE) ? min.x : std::max(min.x, extent.x);
                // An unset minimum is -1, so a text of 120x17 gets 120x17; with a fixed width of
                // 80 it gets 80x17.
                text->SetMinSize(wxSize(width, std::max(min.y, extent.y)));
            }
        }
        FitLabelsToTheirTexts(*child);
    }
}

void RemeasureShownPage(wxWindow &top, wxWindow &page)
{
    ForgetBestSizes(page);
    page.InvalidateBestSize();
    // An outer window's best size is built from its children's, so a stale one in between would
    // hide the page's new size from top.
    for (wxWindow *outer = page.GetParent(); outer != nullptr && outer != &top; outer = outer->GetParent())
        outer->InvalidateBestSize();
    top.InvalidateBestSize();
    const wxSize best = top.GetBestSize();
    const wxSize size = top.GetSize();
    // Grows only: a best size of 420x300 in a window of 400x320 gives 420x320.
    if (best.x > size.x || best.y > size.y)
        top.SetSize(wxSize(std::max(best.x, size.x), std::max(best.y, size.y)));
    // top goes first, since its layout sets the size that page then lays its children out in.
    top.Layout();
    page.Layout();
}

void GiveOneLineBoxesTheirDrawnHeight(wxWindow &drawn, wxWindow &top)
{
    int height = 0;
    ForEachOneLineBox(drawn, [&height](wxTextCtrl &box) {
        box.InvalidateBestSize();
        height = std::max(height, box.GetBestSize().y);
    });
    if (height <= 0)
        return;
    // Only minimum heights change here; they take effect at the next layout.
    ForEachOneLineBox(top, [height](wxTextCtrl &box) {
        const wxSize min = box.GetMinSize();
        box.SetMinSize(wxSize(min.x, std::max(min.y, height)));
    });
}
