// Where the main window makes the pages it hosts: the five list pages of the
// area, in tab order, and the device strip's two panels. Each page is made
// here, so the area and the strip only know them as hosted pages.
#pragma once

#include "refresh_gate.h"

class CHalvickDlg;
class CMainAreaPage;
class wxWindow;

// nTabIndex: 0 address book, 1 call history, 2 message history, 3 call
// memos, 4 to-do memos (the area's tab order). refreshGate paces the
// refresh button of a page that has one.
CMainAreaPage *CreateMainAreaPage(wxWindow *parent, CHalvickDlg &host, int nTabIndex, const CRefreshGate &refreshGate);

CMainAreaPage *CreatePhoneDevicePanel(wxWindow *parent, CHalvickDlg &host);
CMainAreaPage *CreateSmsDevicePanel(wxWindow *parent, CHalvickDlg &host);
