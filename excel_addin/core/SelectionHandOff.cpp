/*
 * Carries one click from the selected cells to the main program. The checks run in a fixed order:
 * main window, numbers, dial limit, record limit; the first three can end the click, while the
 * last only shortens the list.
 */
#include "SelectionHandOff.h"

#include "ExtPhoneNumInfo.h"
#include "PhoneNumberCollector.h"
#include "VerdellTexts.h"

HandOffResult SendSelectionToMain(int nCallType, ISpreadsheetHost &host, HandOffServices services)
{
    if (!services.mainProgram.MainWindowExists()) {
        StartLauncher(host, services.installPath, services.starter);
        return HandOffResult::LauncherRoad;
    }
    std::vector<std::string> numbers;
    // A selection that cannot be read leaves the list empty and so ends as NothingSelected.
    if (const std::unique_ptr<ISpreadsheetSelection> selection = host.ReadSelection())
        numbers = CollectSelectionNumbers(*selection);
    if (numbers.empty()) {
        // Another program's window cannot be raised from here; the main
        // program raises itself on 1048.
        services.mainProgram.SendShowNormal();
        return HandOffResult::NothingSelected;
    }
    // Tested before the size limit, so 20001 numbers to dial show this one box and not the other
    // as well.
    if (nCallType == kExtCallTypeDial && numbers.size() >= 2) {
        host.ShowMessage(kDialManyNumbersText);
        return HandOffResult::DialManyRefused;
    }
    if (numbers.size() > kExtPhoneNumEntries) {
        host.ShowMessage(kTooManyNumbersText);
        numbers.resize(kExtPhoneNumEntries);
    }
    const std::optional<std::vector<std::uint8_t>> record = BuildExtPhoneNumInfo(nCallType, numbers);
    if (!record)
        return HandOffResult::NotDelivered;
    // 1048 brings the main program to the front before it takes the numbers.
    services.mainProgram.SendShowNormal();
    // Only this second send decides the result; the outcome of the show message is not looked at.
    return services.mainProgram.SendPhoneNumbers(*record) ? HandOffResult::Delivered : HandOffResult::NotDelivered;
}
