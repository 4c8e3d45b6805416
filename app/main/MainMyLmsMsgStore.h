// The saved message texts as the main window keeps them: the data server's
// copy is fetched first, and a stored text goes back into the call-setting
// data, which is then uploaded. Both message windows' hosts share this.
#pragma once

#include "my_lms_msg.h"

#include <memory>

class CHalvickDlg;

// Fetches the texts from the data server and returns the store, made in
// `holder` on first use.
IMyLmsMsgStore *MainMyLmsMsgStore(CHalvickDlg &dlg, std::unique_ptr<IMyLmsMsgStore> &holder);
