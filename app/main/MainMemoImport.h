// The "가져오기" buttons of the call-memo and to-do pages: the source
// chooser, then the data server's backup or a file of the PC, read into the
// import grid; the page is reloaded after the grid closes.
#pragma once

#include "memo_import_flow.h"

#include <functional>

class CHalvickDlg;
class wxWindow;

void RunMemoPageImport(CHalvickDlg &dlg, wxWindow *page, MemoImportKind kind, const std::function<void()> &reload);
