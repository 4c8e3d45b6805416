/*
 * Both menu clicks take the same path and differ just in the call type they pass; the links to the
 * main program, the install path and the starter are built anew for each click.
 */
#include "Verdell.h"

#include "ExtPhoneNumInfo.h"
#include "PlatformServices.h"

namespace {

void HandOff(int nCallType, ISpreadsheetHost &host)
{
    CCopyDataMainProgramLink mainProgram;
    CRegistryInstallPath installPath;
    CDetachedProgramStarter starter;
    SendSelectionToMain(nCallType, host, {mainProgram, installPath, starter});
}

} // namespace

void VerdellOnSendMessageClick(ISpreadsheetHost &host)
{
    HandOff(kExtCallTypeMessage, host);
}

void VerdellOnMakeCallClick(ISpreadsheetHost &host)
{
    HandOff(kExtCallTypeDial, host);
}
