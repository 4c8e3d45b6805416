/*
 * Builds a menu entry, with a picture when a valid one is given, and on GTK makes the toolkit show
 * it. The GTK calls are looked up by name at run time; if one is missing, the desktop's setting
 * stays in force.
 */
#include "MenuEntryPicture.h"

#ifdef __WXGTK__
#include "gtk_symbols.h"
#endif

namespace {

#ifdef __WXGTK__
using namespace gtk_symbols;
using TypeFn = unsigned long (*)();
using IsAFn = int (*)(void *instance, unsigned long type);
using SetBoolFn = void (*)(void *widget, int value);

// The entry's picture shows also where the desktop leaves menu pictures off.
void AlwaysShowPicture(wxMenuItem &item)
{
    static const auto imageItemType = Lookup<TypeFn>("gtk_image_menu_item_get_type");
    static const auto isA = Lookup<IsAFn>("g_type_check_instance_is_a");
    static const auto alwaysShow = Lookup<SetBoolFn>("gtk_image_menu_item_set_always_show_image");
    void *widget = item.GetMenuItem();
    if (widget && imageItemType && isA && alwaysShow && isA(widget, imageItemType()))
        alwaysShow(widget, 1);
}
#else
void AlwaysShowPicture(wxMenuItem &) {}
#endif

} // namespace

wxMenuItem *AppendPictureEntry(wxMenu &menu, int id, const wxString &text, const wxBitmap &picture)
{
    auto *item = new wxMenuItem(&menu, id, text);
    if (picture.IsOk())
        item->SetBitmap(picture);
    menu.Append(item);
    // Only Append makes the GTK widget that this call works on, so it cannot come earlier.
    if (picture.IsOk())
        AlwaysShowPicture(*item);
    return item;
}
