// Ending the main window at the end of a window test.
#pragma once

#include "CHalvickDlg.h"
#include "EventPump.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/weakref.h>

#include <chrono>

// Closes the main window as the program's end does and sees it deleted before
// the fixture's log and simulator go: the window's control still writes to the
// log and says goodbye to the simulator on its way out. The toolkit deletes a
// closed window only once its queue has run dry, and a test that left many
// caller popups keeps the queue busy with their stacking for seconds, so the
// deletion is asked for at every turn instead of waited for.
inline void EndMainWindow(wxWeakRef<CHalvickDlg> &dlg)
{
    if (!dlg)
        return;
    dlg->Close(true);
    EXPECT_TRUE(PumpUntil(
        [&] {
            if (dlg && wxTheApp)
                wxTheApp->ProcessIdle();
            return !dlg;
        },
        std::chrono::seconds(60)))
        << "the main window did not go";
}
