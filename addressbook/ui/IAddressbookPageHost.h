// What the address-book windows need of the main window: the facade, the
// local database and the log, the permission bits, and the neighbouring
// windows (dial pad, message panel, toast, progress, the postal-code search
// and the block window). The main window implements it.
#pragma once

#include "address_records.h"
#include "block_notice_template.h"

#include <wx/gdicmn.h>

#include <functional>
#include <list>
#include <string>

class CAddressbookService;
class CDailyLog;
class CDecryptedBackupFolder;
class CQDBManager;
class wxWindow;

class IAddressbookPageHost {
public:
    using ItemList = std::list<const CAddressbookTree_Item_Data *>;

    virtual ~IAddressbookPageHost() = default;

    virtual CAddressbookService &Facade() = 0;
    virtual CQDBManager &Db() = 0;
    virtual CDailyLog &Log() = 0;
    // The control's address-book bits: 1 shared, 2 company, 4 personal backup.
    virtual int AddressbookAuth() = 0;
    virtual bool NoVersionServer() = 0;
    virtual std::string UserID() = 0;

    // Dial pad and message panel.
    virtual std::string CallerPhone() = 0;
    virtual void SetDialNumber(const std::string &strNumber) = 0;
    virtual void SmsAddRecipients(const ItemList &entries) = 0;
    virtual void ShowSmsPanel() = 0;
    virtual void SmsClearRecipients() = 0;
    virtual void CallStart(const std::string &strCaller, const std::string &strCallee) = 0;
    virtual void PopupSmsDevice(const std::string &strLabel, const std::string &strPhone) = 0;

    virtual void ShowToast(const std::string &text, int width, int height, int milliseconds) = 0;
    virtual void Progress_Begin(int total, const std::string &text) = 0;
    virtual void Progress_End() = 0;
    // Where a window of that size fits over the main area.
    virtual wxPoint MainAreaPos(int width, int height) = 0;

    // Book commands of the tree's menu.
    virtual void ReGetAddress(int nAgType) = 0;
    virtual void ReSyncAddress(int nAgType) = 0;
    // The backup of the personal data to the data server, on the user's
    // command (its failures shown there): 0, 1, 2, 11 or a negative code.
    virtual int BackupNow() = 0;
    // The options window on a tab (1 to 3).
    virtual void OpenOptions(int nTab) = 0;
    virtual void ExportToCloud() = 0;
    virtual void ImportFromCloud() = 0;

    // The postal-code search for an entry window; fill receives the postal
    // code and the address the user picked.
    using PostalFill = std::function<void(const std::string &strZipCode, const std::string &strAddress)>;
    virtual void PostalSearch(wxWindow *pEntryWindow, PostalFill fill) = 0;
    // The block window for one number of an entry, beside the entry window.
    virtual void PopupAddressBlock(wxWindow *pEntryWindow, const std::string &strNumber) = 0;
    // The block lists of the user's lines as the service has them; a failed
    // read leaves what was read.
    virtual void GetBlockList(CAddressBlockDataList &list) = 0;
    // The import-source chooser: 0 a file of the PC, 1 the data server's
    // copy, -1 cancelled. Without a chooser every import reads a file.
    virtual int ChooseImportSource(wxWindow *, const std::string &) { return 0; }
    // Whether the program's command line asks to keep what the data server's
    // operations download ("[UDBF_LOG]").
    virtual bool KeepsUserDataFiles() { return false; }
    // The kind's backup downloaded and decrypted into a file of `scratch`:
    // 0 and its path, or the failure and its detail.
    virtual int DownloadUserDataFile(const std::string &, CDecryptedBackupFolder &, std::string &strPath,
                                     int &nErrDetail)
    {
        strPath.clear();
        nErrDetail = 0;
        return -1;
    }
};
