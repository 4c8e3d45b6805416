// The address book's wait cursor as the main window shows it: each show is
// ended by its own end, so that an operation that shows it around another's
// show and end (the personal book's backup, around the writing of its
// document) keeps it until its own end, and no end reaches a show that is
// not the address book's.
#include "CMainAddressbookUi.h"

#include "WindowEventsYield.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

namespace {

TEST(MainAddressbookUi, EachShowOfTheWaitCursorIsEndedByItsOwnEnd)
{
    CDailyLog log("", "HalvickLog");
    CPaintPace pace;
    {
        CMainAddressbookUi ui(
            log, [] { return nullptr; }, pace);
        ui.SetWaitCursor(true);
        ui.SetWaitCursor(true);
        ui.SetWaitCursor(false);
        EXPECT_TRUE(wxIsBusy()) << "the inner end ended the outer show";
        ui.SetWaitCursor(false);
        EXPECT_FALSE(wxIsBusy());

        // Another's show stays through an end without a show.
        wxBeginBusyCursor();
        ui.SetWaitCursor(false);
        EXPECT_TRUE(wxIsBusy()) << "an end without a show ended another's";
        wxEndBusyCursor();

        // A show still held when the main window goes.
        ui.SetWaitCursor(true);
    }
    EXPECT_FALSE(wxIsBusy()) << "the wait cursor outlived the main window's side of the address book";
    while (wxIsBusy())
        wxEndBusyCursor();
}

} // namespace
