/*
 * Makes the pages and device panels hosted by the main window and returns them all as
 * CMainAreaPage. List pages are chosen by tab index, and those with a refresh gate are handed it
 * on the way. Each is created as a wx child of the given parent, which destroys it, so callers
 * must not delete the result while the parent lives.
 */
#include "MainAreaPages.h"

#include "CHalvickDlg.h"
#include "CMainDialPadHost.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "CPhoneDeviceDlg.h"
#include "CMainAddressbookHost.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "MainSmsLogPage.h"

namespace {

CMainAreaPage *CreateAddressbookPage(wxWindow *parent, CHalvickDlg &host)
{
    return new CMainAddressbookPage(parent, host);
}

CMainAreaPage *CreateCallLogPage(wxWindow *parent, CHalvickDlg &host, const CRefreshGate &refreshGate)
{
    return new CMainCallLogPage(parent, host, refreshGate);
}

CMainAreaPage *CreateSmsLogPage(wxWindow *parent, CHalvickDlg &host, const CRefreshGate &refreshGate)
{
    return new CMainSmsLogPage(parent, host, refreshGate);
}

CMainAreaPage *CreateCallMemoPage(wxWindow *parent, CHalvickDlg &host, const CRefreshGate &refreshGate)
{
    return new CMainCallMemoPage(parent, host, refreshGate);
}

CMainAreaPage *CreateTodoMemoPage(wxWindow *parent, CHalvickDlg &host)
{
    return new CMainTodoMemoPage(parent, host);
}

} // namespace

CMainAreaPage *CreateMainAreaPage(wxWindow *parent, CHalvickDlg &host, int nTabIndex, const CRefreshGate &refreshGate)
{
    // These numbers have to stay in step with the order of the area's tabs: index 2, for instance,
    // must be the message history.
    switch (nTabIndex) {
    case 0:
        return CreateAddressbookPage(parent, host);
    case 1:
        return CreateCallLogPage(parent, host, refreshGate);
    case 2:
        return CreateSmsLogPage(parent, host, refreshGate);
    case 3:
        return CreateCallMemoPage(parent, host, refreshGate);
    // Takes index 4 and also every number outside 0 to 3, so an unknown index gives the to-do page
    // and not null.
    default:
        return CreateTodoMemoPage(parent, host);
    }
}

CMainAreaPage *CreatePhoneDevicePanel(wxWindow *parent, CHalvickDlg &host)
{
    // The panel is given ownership of its host object, which is made for it alone.
    return new CPhoneDeviceDlg(parent, std::make_unique<CMainDialPadHost>(host), host.GetLog());
}

CMainAreaPage *CreateSmsDevicePanel(wxWindow *parent, CHalvickDlg &host)
{
    return new CSmsDeviceDlg(parent, std::make_unique<CMainSmsDeviceHost>(host));
}
