// What the address-book facade's tests share: a fake of its window side, a
// fixture with the facade over the scripted control and an injected clock
// and sleeper, and record builders.
#pragma once

#include "CAddressbookService.h"
#include "IAddressbookServiceUi.h"
#include "service_test_util.h"

#include <functional>
#include <string>
#include <vector>

// Records window calls in one list or counter per kind. Order is kept within a list but not
// between lists, so a test cannot tell from them whether a reload came before a progress step. The
// four dialog calls share one list, shown, and so keep their order among themselves.
class FakeAddressbookUi : public IAddressbookServiceUi {
public:
    void Addressbook_Reload(bool bClearSearch) override
    {
        reloads.push_back(bClearSearch);
        // Taken at the moment of the reload, because waitCursorShows may be back at 0 by the time
        // the test looks.
        reloadsUnderWaitCursor.push_back(waitCursorShows > 0);
    }
    void Addressbook_PostReloadCommand() override { ++reloadCommands; }
    void SmsDevice_DeleteRecipient(const CAddressbookTree_Item_Data &item) override
    {
        recipientsDropped.push_back(item.m_llItemNo);
    }
    void Progress_Start(int total, const std::string &text, bool bShowCancel) override
    {
        progressTotal = total;
        progressTexts.push_back(text);
        progressCancel = bShowCancel;
        // A new run clears the cancel of the run before it. cancelWhen stays set, so it can cancel
        // the new run at its first poll.
        cancelled = false;
        ++progressStarts;
    }
    void Progress_SetText(const std::string &text) override { progressTexts.push_back(text); }
    void Progress_SetPos(int position) override { positions.push_back(position); }
    void Progress_StepIt() override { ++steps; }
    bool Progress_PollCancel() override
    {
        // An empty cancelWhen is not called, as calling an empty std::function throws. Once it has
        // answered true, the cancel holds until the next Progress_Start, even if it later answers
        // false.
        if (cancelWhen && cancelWhen())
            cancelled = true;
        return cancelled;
    }
    void SetWaitCursor(bool bWait) override
    {
        cursor.push_back(bWait);
        // Counts nested shows: two shows and one end leave 1, so the cursor still counts as
        // showing.
        waitCursorShows += bWait ? 1 : -1;
    }
    void BackupDlg_ShowBackup(int nCount, const std::string &strTime, ConfirmFn onAnswer) override
    {
        shown.push_back("backup " + std::to_string(nCount) + " " + strTime);
        // The answer is kept and not called, so the test chooses when to confirm by calling
        // confirm itself. A later backup or restore dialog replaces it.
        confirm = std::move(onAnswer);
    }
    void BackupDlg_ShowBackupNoData() override { shown.push_back("backup no data"); }
    void BackupDlg_ShowRestore(int nCount, const std::string &strLocation, const std::string &strDate,
                               ConfirmFn onAnswer) override
    {
        shown.push_back("restore " + std::to_string(nCount) + " " + strLocation + " " + strDate);
        confirm = std::move(onAnswer);
    }
    void BackupDlg_ShowRestoreNoData() override { shown.push_back("restore no data"); }
    void BackupDlg_Hide() override { ++hidden; }

    std::vector<bool> reloads;
    // Whether the wait cursor showed as each reload built the page's tree.
    std::vector<bool> reloadsUnderWaitCursor;
    int reloadCommands = 0;
    std::vector<int64_t> recipientsDropped;
    int progressStarts = 0;
    int progressTotal = 0;
    bool progressCancel = false;
    std::vector<std::string> progressTexts;
    std::vector<int> positions;
    int steps = 0;
    bool cancelled = false;
    std::function<bool()> cancelWhen;
    std::vector<bool> cursor;
    // Shows of the wait cursor not yet ended.
    int waitCursorShows = 0;
    std::vector<std::string> shown;
    ConfirmFn confirm;
    int hidden = 0;
};

class AddressbookTest : public ServiceTest {
protected:
    AddressbookTest();

    // Each control call takes this long on the injected clock.
    int64_t callMs = 0;
    int64_t clockMs = 1000000;
    std::vector<int> sleeps;
    FakeAddressbookUi m_abUi;
    // Declared after the fake windows, the clock and the sleep list, so it is destroyed before
    // them. The facade holds a pointer to m_abUi and callbacks that capture the fixture, and
    // moving this member above them would let it outlive what it uses.
    std::unique_ptr<CAddressbookService> m_ab;

    int64_t Tick();
    CAddressbookService::Environment AbEnv();
    CAddressTbData Entry(int nAgType, int64_t llAgNo, int64_t llArNo, const std::string &name);
    CAddressGroupTbData Group(int nAgType, int64_t llAgNo, int64_t llAgParentNo, const std::string &name);
    // The stored row, or a record with key 0.
    CAddressTbData Stored(int nAgType, int64_t llArNo);
    CAddressGroupTbData StoredGroup(int nAgType, int64_t llAgNo);
    // Cast to int so that tests can compare it with plain signed literals.
    int CountOf(const TellaneMethod &method) const { return static_cast<int>(m_fake.CallsOf(method).size()); }
};

// A number left out is still set on the item, as an empty text.
HVDObject EntryItem(int64_t no, const std::string &name, const std::string &mobile = "", const std::string &office = "",
                    const std::string &fax = "");
HVDObject GroupItem(int64_t no, int64_t parent, const std::string &name);
