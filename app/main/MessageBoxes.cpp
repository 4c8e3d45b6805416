/*
 * Shows a modal box, always on top, and returns its answer; the optional echo is flushed first,
 * since ShowModal blocks until the user replies.
 */
#include "MessageBoxes.h"

#include "CMessageBox.h"

#include <cstdio>
#include <cstdlib>

int ShowMessageBox(wxWindow *owner, const std::string &text, const std::string &caption, long style)
{
    if (std::getenv("HALVICK_ECHO_MESSAGE_BOXES") != nullptr) {
        std::fprintf(stderr, "Halvick message box: %s | %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
    }
    CMessageBox box(owner, text, caption, style | wxSTAY_ON_TOP);
    return box.ShowModal();
}
