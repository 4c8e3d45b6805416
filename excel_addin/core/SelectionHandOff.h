// One click of a cell-menu entry: the selected numbers go to the running
// main program as one copy-data record, or the launcher is started when no
// main program runs.
#pragma once

#include "LauncherStart.h"
#include "SpreadsheetSelection.h"

#include <cstdint>
#include <span>

// The running main program, reached by its window title.
class IMainProgramLink {
public:
    virtual ~IMainProgramLink() = default;
    virtual bool MainWindowExists() = 0;
    // 1048: the main program shows itself, raised and focused.
    virtual bool SendShowNormal() = 0;
    // 1045 with the record.
    virtual bool SendPhoneNumbers(std::span<const std::uint8_t> record) = 0;
};

struct HandOffServices {
    IMainProgramLink &mainProgram;
    IInstallPathSource &installPath;
    IProgramStarter &starter;
};

enum class HandOffResult {
    LauncherRoad,      // no main program: StartLauncher ran
    NothingSelected,   // no number (or no readable selection): main raised
    DialManyRefused,   // dialling with two or more numbers
    NotDelivered,      // the main program did not take the record
    Delivered,
};

// nCallType is kExtCallTypeDial or kExtCallTypeMessage.
HandOffResult SendSelectionToMain(int nCallType, ISpreadsheetHost &host, HandOffServices services);
