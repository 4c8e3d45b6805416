// The window in which a message send shows its progress: the progress
// window of the main window's operations, as its own dialog (119).
#pragma once

#include "CProgressDlg.h"

class CSmsProgressDlg final : public CProgressDlg {
public:
    static constexpr int IDD = 119;

    CSmsProgressDlg(wxWindow *parent, Notify notify) : CProgressDlg(parent, std::move(notify)) { SetId(IDD); }
};
