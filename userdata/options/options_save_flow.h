// The options window's OK: collect the shown tab into a record read fresh
// from the database, refuse when nothing changed, confirm or start the
// automatic backup on the data-save tab, mirror to the data server, save,
// reload the main window's record and hand the popup options on.
#pragma once

#include <functional>
#include <string>

class CProgramUserOptData;
class IOptionsHost;
class IOptionsPrompt;

enum class OptionsTab { Cid = 1, DataSave = 2, UserCustom = 3 };

enum class OptionsSaveEnd {
    Saved,        // stays open
    NoChange,     // stays open
    Incomplete,   // the tab refused (it showed its message); stays open
    KeptBackupOn, // the user kept automatic backup on; the radios go back
    BackupFailed, // the first backup failed; the window closes, nothing saved
    SaveFailed,   // the database refused; the window closes
};

// Whether the window hides after this end.
bool OptionsSaveClosesWindow(OptionsSaveEnd end);

// The text shown when switching automatic backup on failed with that result.
std::string BackupSwitchOnFailureText(int result);

// collect writes the shown tab's values into the record; false when the tab
// refused.
OptionsSaveEnd RunOptionsSave(OptionsTab tab, const std::function<bool(CProgramUserOptData &)> &collect,
                              IOptionsHost &host, IOptionsPrompt &prompt);
