/*
 * Counts the rows in a GTK file window by walking its widgets, and plays the user in that window
 * from a repeating timer. The timer keeps firing while the window runs its modal loop: its ticks
 * first wait for rows to appear, then record what the window offers, and later ones take the
 * screenshot and send the key. The GTK functions are looked up by name at run time.
 */
#include "FileWindowProbe.h"

#include "ModalWindows.h"
#include "ScreenCapture.h"
#include "gtk_symbols.h"

#include <wx/filedlg.h>
#include <wx/uiaction.h>

#include <functional>

int FileWindowRows(wxFileDialog &files)
{
    // Mirrors the layout of GLib's GList, so the order of the fields must not change.
    struct ListNode {
        void *data;
        ListNode *next;
        ListNode *prev;
    };
    using TypeFn = unsigned long (*)();
    using IsAFn = int (*)(void *instance, unsigned long type);
    using ChildrenFn = ListNode *(*)(void *container);
    using FreeListFn = void (*)(ListNode *list);
    using ModelFn = void *(*)(void *view);
    using CountFn = int (*)(void *model, void *iter);
    static const auto containerType = gtk_symbols::Lookup<TypeFn>("gtk_container_get_type");
    static const auto treeViewType = gtk_symbols::Lookup<TypeFn>("gtk_tree_view_get_type");
    static const auto isA = gtk_symbols::Lookup<IsAFn>("g_type_check_instance_is_a");
    static const auto children = gtk_symbols::Lookup<ChildrenFn>("gtk_container_get_children");
    static const auto freeList = gtk_symbols::Lookup<FreeListFn>("g_list_free");
    static const auto modelOf = gtk_symbols::Lookup<ModelFn>("gtk_tree_view_get_model");
    static const auto count = gtk_symbols::Lookup<CountFn>("gtk_tree_model_iter_n_children");
    // Zero also means "nothing listed yet", so without these functions FileWindowUser goes on
    // waiting and sends no key.
    if (!containerType || !treeViewType || !isA || !children || !freeList || !modelOf || !count)
        return 0;
    int rows = 0;
    const std::function<void(void *)> visit = [&](void *widget) {
        // Asked before the container test, because a tree view is a container too. With a null
        // iterator the count covers the top-level rows.
        if (isA(widget, treeViewType())) {
            if (void *model = modelOf(widget))
                rows += count(model, nullptr);
        } else if (isA(widget, containerType())) {
            // The caller owns the list but not the widgets in it, so only the nodes are freed.
            ListNode *list = children(widget);
            for (ListNode *node = list; node; node = node->next)
                visit(node->data);
            freeList(list);
        }
    };
    if (void *dialog = files.GetHandle())
        visit(dialog);
    return rows;
}

FileWindowUser::FileWindowUser(std::string shotPath, int key) : m_strShot(std::move(shotPath)), m_nKey(key)
{
    Start(100);
}

FileWindowUser::~FileWindowUser() { Stop(); }

void FileWindowUser::Notify()
{
    auto *files = dynamic_cast<wxFileDialog *>(InnermostModalWindow());
    if (files == nullptr)
        return;
    if (!bListed) {
        bListed = FileWindowRows(*files) > 0;
        if (bListed) {
            bSaveWindow = files->HasFdFlag(wxFD_SAVE) && files->HasFdFlag(wxFD_OVERWRITE_PROMPT);
            strTitle = files->GetMessage().utf8_string();
            strName = files->GetFilename().utf8_string();
            strFolder = files->GetDirectory().utf8_string();
        }
        return;
    }
    // Counted only once the folder is listed: the key goes out at counts 0, 20 and 40, about every
    // two seconds at 100 ms a tick.
    if (m_nTicks++ % 20 != 0)
        return;
    if (m_nTicks == 1)
        // The toolkit's window does not tell wx where it is drawn.
        SaveWindowScreenshot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), m_strShot);
    // Keys go to the window under the pointer without a window manager.
    const wxRect r = files->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    sim.Char(m_nKey);
}
