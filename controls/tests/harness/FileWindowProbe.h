// What a toolkit file window shows, and the user in it, for the tests that
// open one.
#pragma once

#include <wx/timer.h>

#include <string>

class wxFileDialog;

// How many rows the lists of a toolkit file window show: none until the
// toolkit has read the folder, which it reads in one batch of up to 5,000
// entries, each with its type, before any row shows.
int FileWindowRows(wxFileDialog &files);

// Plays the user in the file window that comes up: waits until its list
// shows the folder, notes what it offers, leaves a screenshot of the
// display at shotPath, then gives key (Escape to close it, Enter to take
// what it offers), again while a busy display loses it.
class FileWindowUser : public wxTimer {
public:
    FileWindowUser(std::string shotPath, int key);
    ~FileWindowUser() override;

    void Notify() override;

    bool bListed = false;
    // As the window stood once it had listed the folder.
    bool bSaveWindow = false; // a save window that asks before replacing
    std::string strTitle;
    std::string strName;
    std::string strFolder;

private:
    std::string m_strShot;
    int m_nKey;
    int m_nTicks = 0;
};
