/*
 * Restores an address book, call memos and to-do memos from a backup file. Each public import
 * makes a short-lived CUserData_GetImportList with this object as its host, and that importer
 * reaches the database, log, clock and memo service through the private overrides. No state is
 * kept between imports, so each one starts afresh.
 */
#include "CMainUserDataRestore.h"

#include "AddressbookImportRoad.h"
#include "CCallLogService.h"
#include "CCallMemoSync.h"
#include "CHalvickDlg.h"
#include "CMainAddressbookHost.h"
#include "CQDBManager.h"
#include "CTellaneService.h"
#include "CUserData_GetImportList.h"
#include "MemoServiceRequests.h"
#include "WindowEventsYield.h"

#include <wx/display.h>
#include <wx/utils.h>

#include <ctime>
#include <filesystem>

namespace {

// The work database lies in the main database's folder under this fixed name, so each import uses
// the same path.
const char kWorkDbFileName[] = "AddressbookImport.dat";

// Takes display 0 without the space that task bars or docks occupy.
wxRect PrimaryWorkArea()
{
    return wxDisplay(0u).GetClientArea();
}

} // namespace

int CMainUserDataRestore::Import_PriAddress(const std::string &strUserId, const std::string &path)
{
    // The restored book is stored and the book's page read again: seconds
    // for a large book, with the busy pointer throughout (the windows are
    // painted meanwhile, the reading going on beside).
    const wxBusyCursor busy;
    const int nRet = CUserData_GetImportList(*this).Import_PriAddress(strUserId, path);
    // The page is read again only after a result of 0, and only if it exists; a failed import
    // leaves what it shows untouched.
    if (nRet == 0)
        if (CAddressbookMngDlg *page = m_dlg.AddressbookPage())
            page->InitData();
    return nRet;
}

int CMainUserDataRestore::Import_PriCallMemo(const std::string &path)
{
    return CUserData_GetImportList(*this).Import_PriCallMemo(path);
}

int CMainUserDataRestore::Import_TodoMemo(const std::string &path)
{
    return CUserData_GetImportList(*this).Import_TodoMemo(path);
}

CDailyLog &CMainUserDataRestore::Log()
{
    return m_dlg.GetLog();
}

CQDBManager &CMainUserDataRestore::Db()
{
    return m_dlg.GetDB();
}

std::string CMainUserDataRestore::WorkDbPath()
{
    return (std::filesystem::path(m_dlg.GetDB().GetDBFolder()) / kWorkDbFileName).string();
}

// The address-book host lives just for this call, so the import must be finished with it on
// return.
int CMainUserDataRestore::ImportWorkDatabase()
{
    CMainAddressbookHost host(m_dlg);
    return ImportWorkDatabaseQuietly(host);
}

// Only a definite Yes counts as known; every other answer of the lookup gives false.
bool CMainUserDataRestore::CallKnown(int64_t llCallLogNo)
{
    CMemoServiceRequests requests(m_dlg.GetService().CallLog());
    return requests.GetCall(llCallLogNo) == ICallMemoImportService::CallFound::Yes;
}

// The detail code is required by the request but dropped here: the importer sees only the return
// value and the new memo's number.
int CMainUserDataRestore::NewCallMemo(const CCallMemoTbData &memo, int64_t *pllNewCallMemoNo)
{
    CMemoServiceRequests requests(m_dlg.GetService().CallLog());
    int nDetail = 0;
    return requests.NewCallMemo(memo.m_nMemoType, memo.m_llCallLogNo, memo.m_strMemoTitle, memo.m_strMemo,
                                pllNewCallMemoNo, &nDetail);
}

bool CMainUserDataRestore::AddLocalCallMemo(const CCallMemoTbData &memo)
{
    CMemoServiceRequests requests(m_dlg.GetService().CallLog());
    return requests.AddRestoredPrivateMemo(memo);
}

bool CMainUserDataRestore::AddLocalCallMemos(const std::vector<CCallMemoTbData> &memos)
{
    CMemoServiceRequests requests(m_dlg.GetService().CallLog());
    return requests.AddRestoredPrivateMemos(memos);
}

int CMainUserDataRestore::WorkAreaWidth()
{
    return PrimaryWorkArea().width;
}

int CMainUserDataRestore::WorkAreaHeight()
{
    return PrimaryWorkArea().height;
}

std::time_t CMainUserDataRestore::Now()
{
    return std::time(nullptr);
}

// The clock is read in whole seconds, so the milliseconds are a fixed .000, as in 2024-03-05
// 09:07:02.000. That is 23 characters and fits the buffer of 32 with its end mark.
std::string CMainUserDataRestore::NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S.000", &tm);
    return text;
}

void CMainUserDataRestore::RunAside(const std::function<void()> &work)
{
    // Reading a backup of 199,999 memos or filling the work database with a
    // book of 30,000 entries takes seconds: the windows keep being painted.
    RunWhilePainting(m_dlg.PaintPace(), work);
}
