// The program's running modal windows (message boxes and modal dialogs) as
// one stack, innermost last, and its open popup menus (a right click's menu,
// a button's drop-down, the tray icon's menu), whose toolkit loop runs
// inside the caller as a modal window's does. A window destroyed while such
// a loop runs is returned into when the loop ends, so whoever ends the
// program cancels them one at a time, innermost first, and destroys windows
// only from the outermost loop.
//
// Without a window manager (a bare X server) nothing keeps a box above the
// window that owns it once that window is raised again; ShowAndRaise and
// RaiseWindowsKeptAbove raise the window's owned windows, the windows that
// ask to stay on top and the running modal windows back above it.
#pragma once

class wxDialog;
class wxMenu;
class wxTopLevelWindow;
class wxWindow;

// Starts watching the modal windows; call before the first one runs (the
// program's message boxes call it too). Calling it again does nothing.
void WatchModalWindows();

// The modal window that runs innermost; null when none runs.
wxDialog *InnermostModalWindow();

// Whether a modal window runs that the window is not part of (the window
// is neither the modal one nor inside it): the window's input goes to the
// box meanwhile, although the window itself stays enabled.
bool IsUnderModalWindow(const wxWindow &window);

// The popup menu opened last of those still open; null when none is.
wxMenu *OpenPopupMenu();

// Closes the open popup menus as Escape would: no command is chosen, and
// each caller's PopupMenu returns once the toolkit's loop comes back to it,
// also where the window the menu was opened on has gone meanwhile.
void DismissPopupMenus();

// True while a modal window runs, a popup menu is open, another event loop
// runs inside the program's main loop, or a CNestedLoopScope is open: no
// window may be destroyed from here.
bool InsideNestedLoop();

// Marks a call that spins the toolkit's own loop without a wx event loop of
// its own (a web page's script call waits for its answer that way): timers,
// signals and posted events are handled inside it, and whoever ends the
// program from there must wait until the call has returned.
class CNestedLoopScope {
public:
    CNestedLoopScope();
    ~CNestedLoopScope();
    CNestedLoopScope(const CNestedLoopScope &) = delete;
    CNestedLoopScope &operator=(const CNestedLoopScope &) = delete;
};

// How many CNestedLoopScope are open (a page script waiting for its answer
// is one): a script run on that page now would be handed the waiting one's
// answer.
int OpenLoopScopes();

// Raises the running modal windows, outermost first, above every other
// window of the program.
void RaiseModalWindows();

// Raises, above a window that has just come to the top, what stays above
// it: the shown windows it owns (made with it, or a window inside it, as
// their parent; notices, notes, boxes over it), the shown stay-on-top
// windows and the running modal windows.
void RaiseWindowsKeptAbove(wxWindow *window);

// Shows and raises a window, then keeps what stays above it there
// (RaiseWindowsKeptAbove).
void ShowAndRaise(wxTopLevelWindow *window);
// The same for a window that may be hidden, which stays so.
void RaiseAndKeepAbove(wxTopLevelWindow *window);
