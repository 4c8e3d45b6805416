// What the address-book facade needs of windows beyond IServiceUi: the
// address-book page, the message panel's recipients, the progress window's
// cancellable use and the backup confirmation window. The main window
// implements it; until the address-book page and the backup window exist,
// their parts only log. Every call comes on the main thread.
#pragma once

#include "address_records.h"

#include <functional>
#include <string>

class IAddressbookServiceUi {
public:
    virtual ~IAddressbookServiceUi() = default;

    // The address-book page reloads the three books; with true it also
    // empties its search box.
    virtual void Addressbook_Reload(bool bClearSearch) = 0;
    // Command 1010 queued to the page: reload and clear the search.
    virtual void Addressbook_PostReloadCommand() = 0;
    // The message panel drops the entry from its recipients.
    virtual void SmsDevice_DeleteRecipient(const CAddressbookTree_Item_Data &item) = 0;

    // The progress window for one long operation, with or without its
    // Cancel button. Position and steps as the operation goes.
    virtual void Progress_Start(int total, const std::string &text, bool bShowCancel) = 0;
    virtual void Progress_SetText(const std::string &text) = 0;
    virtual void Progress_SetPos(int position) = 0;
    // One step; nothing when no progress runs.
    virtual void Progress_StepIt() = 0;
    // Lets the window take a Cancel click; true once the user cancelled
    // (until the next Progress_Start). Read only on the main thread.
    virtual bool Progress_PollCancel() = 0;

    // The wait cursor: each show (true) is ended by an end (false) of its
    // own, and the cursor stays until the last show has ended.
    virtual void SetWaitCursor(bool bWait) = 0;
    // Runs work on a thread of its own while the windows keep painting, and
    // returns once it has ended (rethrowing what it threw). For work that
    // touches no window and nothing the main thread uses meanwhile (writing
    // a document, a file). Without windows it simply runs.
    virtual void RunWhilePainting(const std::function<void()> &work) { work(); }

    // The backup confirmation window. The answer callback gets 1 (confirmed)
    // or 2 (cancelled); the window destroys itself after it.
    using ConfirmFn = std::function<void(int)>;
    virtual void BackupDlg_ShowBackup(int nCount, const std::string &strTime, ConfirmFn onAnswer) = 0;
    virtual void BackupDlg_ShowBackupNoData() = 0;
    virtual void BackupDlg_ShowRestore(int nCount, const std::string &strLocation, const std::string &strDate,
                                       ConfirmFn onAnswer) = 0;
    virtual void BackupDlg_ShowRestoreNoData() = 0;
    virtual void BackupDlg_Hide() = 0;
};

// Shows the wait cursor from its making to its end.
class CAbWaitCursor {
public:
    explicit CAbWaitCursor(IAddressbookServiceUi &ui) : m_ui(ui) { m_ui.SetWaitCursor(true); }
    ~CAbWaitCursor() { m_ui.SetWaitCursor(false); }
    CAbWaitCursor(const CAbWaitCursor &) = delete;
    CAbWaitCursor &operator=(const CAbWaitCursor &) = delete;

private:
    IAddressbookServiceUi &m_ui;
};
