#include "AddressbookImportRoad.h"

#include "CAddressbookService.h"
#include "CDecryptedBackupFolder.h"
#include "SorrelCall.h"
#include "CMessageBox.h"
#include "FileDialogs.h"
#include "CQDBManager.h"
#include "IAddressbookPageHost.h"
#include "SpreadsheetReader.h"
#include "WindowEventsYield.h"
#include "address_import_rules.h"
#include "app_titles.h"
#include "daily_log.h"

#include <wx/filedlg.h>
#include <wx/utils.h>

#include <filesystem>
#include <memory>

namespace {

constexpr char kMainDbFile[] = "Halvick.dat";
constexpr char kWorkDbFile[] = "AddressbookImport.dat";

// The spreadsheet or comma-separated file to import; "" when cancelled.
std::string ChooseImportFile(wxWindow *page)
{
    const long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(page, FileDialogTitle({}, style), FileDialogFolder(), wxString::FromUTF8("*.xls;*.xlsx;*.csv"),
                        wxString::FromUTF8("Excel Files( *.xls , *.csv,*.xlsx)|*.xls;*.csv;*.xlsx"), style);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath().utf8_string() : std::string();
}

int Ask(wxWindow *page, const std::string &text, long style)
{
    CMessageBox box(page, text, kProductTitle, style | wxSTAY_ON_TOP);
    return box.ShowModal();
}

// The work database read back into the facade's three lists.
struct ImportLists {
    CAddressGroupTbDataList groups;
    CAddressTbDataList adds, overwrites;
    AddressImportCounts counts;
};

// The groups and entries the work database holds for the import, settled
// and counted; false when it cannot be opened (strError says why).
bool ReadImportLists(IAddressbookPageHost &host, ImportLists &lists, std::string &strError)
{
    // A book of 100,000 rows takes seconds to read back, and its first row
    // waits for the whole list to be sorted: the work file is read on a
    // thread of its own (nothing else uses it meanwhile) while the windows
    // stay painted.
    CDailyLog &log = host.Log();
    const std::string strFolder = host.Db().GetDBFolder();
    const std::string strUser = host.UserID();
    CPaintPace pace;
    return RunWhilePainting(pace, [&] {
        CQDBManager work;
        if (!work.OpenDB(strFolder, kWorkDbFile, strError)) {
            log.WriteF("CAddressbookMngDlg::Setting_Addressbook_ImportList() %s DB 파일 오픈 실패. strErrMsg=%s",
                       kWorkDbFile, strError.c_str());
            return false;
        }
        work.SetLogEnable(log.IsEnabled());
        work.SetUserID(strUser);
        work.AddressImport_GetGroupsToAdd(lists.groups);
        for (const auto &group : lists.groups.m_listData)
            CountImportedGroup(*group, lists.counts);
        log.WriteF("CAddressbookMngDlg::Setting_Addressbook_ImportList() listAddressGroupAdd.GetCount()=%d",
                   lists.groups.GetCount());
        work.AddressImport_GetEntries(false, lists.adds);
        work.AddressImport_GetEntries(true, lists.overwrites);
        for (auto &entry : lists.adds.m_listData) {
            SettleImportedEntry(*entry, false);
            CountImportedEntry(*entry, false, lists.counts);
        }
        for (auto &entry : lists.overwrites.m_listData) {
            SettleImportedEntry(*entry, true);
            CountImportedEntry(*entry, true, lists.counts);
        }
        log.WriteF("CAddressbookMngDlg::Setting_Addressbook_ImportList() listAddressAdd.GetCount()=%d, "
                   "listAddressMod.GetCount()=%d",
                   lists.adds.GetCount(), lists.overwrites.GetCount());
        return true;
    });
}

bool Setting_Addressbook_ImportList(wxWindow *page, IAddressbookPageHost &host, ImportLists &lists)
{
    std::string error;
    if (ReadImportLists(host, lists, error))
        return true;
    Ask(page, std::string(kWorkDbFile) + " DB 파일 오픈 실패.\n\n" + error, wxOK | wxICON_INFORMATION);
    return false;
}

// The lists as the facade takes them; they point into `lists`.
struct FacadeImportLists {
    CAddressbookService::GroupList groups;
    CAddressbookService::EntryList adds, overwrites;
};

FacadeImportLists ForFacade(ImportLists &lists)
{
    FacadeImportLists out;
    for (auto &g : lists.groups.m_listData)
        out.groups.push_back(g.get());
    for (auto &e : lists.adds.m_listData)
        out.adds.push_back(e.get());
    for (auto &e : lists.overwrites.m_listData)
        out.overwrites.push_back(e.get());
    return out;
}

} // namespace

void RunAddressbookImport(wxWindow *page, IAddressbookPageHost &host, std::function<void()> reloadTree)
{
    host.Log().Write("CAddressbookMngDlg::OnMenu_Addressbook_Import_Excel() EXCEL에서 가져오기.");
    const std::string path = ChooseImportFile(page);
    if (path.empty())
        return;
    Addressbook_Import(page, host, path, false, reloadTree);
}

void RunAddressbookImportFromChoice(wxWindow *page, IAddressbookPageHost &host, std::function<void()> reloadTree)
{
    const int nFrom = host.ChooseImportSource(page, "서버에 저장된 개인주소록에서 가져오기");
    if (nFrom < 0)
        return;
    if (nFrom == 0) {
        host.Log().Write("CAddressbookMngDlg::OnBnClicked_btnAddressbook_Import() 사용자PC에서 가져오기.");
        const std::string path = ChooseImportFile(page);
        if (!path.empty())
            Addressbook_Import(page, host, path, false, reloadTree);
        return;
    }
    host.Log().Write("CAddressbookMngDlg::OnBnClicked_btnAddressbook_Import() 사용자데이터서버에서 가져오기.");
    // The decrypted book lives in a private folder that goes on every road.
    CDecryptedBackupFolder scratch(CDecryptedBackupFolder::DefaultBase());
    std::string strPath;
    int nErrDetail = 0;
    const int nRet = host.DownloadUserDataFile("PriAddress", scratch, strPath, nErrDetail);
    host.Log().WriteF("CAddressbookMngDlg::OnBnClicked_btnAddressbook_Import() pHalvickDlg->UserDataServer_DownloadFile() "
                      "nRet=%d, nErrDetail=%d, strDataFilePath(%zu)",
                      nRet, nErrDetail, strPath.size());
    if (nRet != 0 || strPath.empty()) {
        Ask(page,
            "서버에 저장된 개인주소록을 정상적으로 불러오지 못 했습니다.\n\n에러번호=" + std::to_string(nRet != 0 ? nRet : -1) +
                " (" + std::to_string(nErrDetail) + ")",
            wxOK | wxICON_INFORMATION);
        return;
    }
    Addressbook_Import(page, host, strPath, true, reloadTree);
}

void Addressbook_Import(wxWindow *page, IAddressbookPageHost &host, const std::string &strFilePath, bool bTempFile,
                        const std::function<void()> &reloadTree)
{
    AddressImportRead read;
    {
        wxBusyCursor wait;
        // The readers refuse a file over their limits as soon as it breaks
        // one, so a hostile file imports nothing. Parsing the largest file
        // they take lasts seconds: it runs beside the windows, which stay
        // painted and take no input meanwhile.
        CPaintPace pace;
        read = RunWhilePainting(pace, [&] { return ReadAddressImportFile(strFilePath, host.Log()); });
        DropHeldInput();
    }
    // A download is removed whatever the reading gave, unless the diagnosis
    // keeps it (its folder was kept for it as it was made).
    if (bTempFile && host.KeepsUserDataFiles()) {
        host.Log().WriteF("CAddressbookMngDlg::Addressbook_Import() [UDBF_LOG] 내려받은 파일을 남김. strFilePath=%s",
                          strFilePath.c_str());
    } else if (bTempFile) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::u8path(strFilePath), ignored);
    }
    if (read.nResult != 0) {
        if (!read.strReason.empty())
            host.Log().WriteF("CAddressbookMngDlg::Addressbook_Import() 읽기 실패: %s", read.strReason.c_str());
        Ask(page, "엑셀 - 연락처 데이터 가져오기 실패.\n반환값 = " + std::to_string(read.nResult),
            wxOK | wxICON_INFORMATION);
        return;
    }
    const std::vector<std::vector<std::string>> &rows = read.rows;
    host.Log().WriteF("CAddressbookMngDlg::Addressbook_Import() listImportData.GetCount()=%d",
                      static_cast<int>(rows.size()));
    if (!HasImportRows(rows)) {
        Ask(page, "불러올 주소록 데이터가 없습니다.", wxOK | wxICON_INFORMATION);
        return;
    }
    host.Log().Write("CAddressbookMngDlg::Addressbook_Import() pSorrelbookImport->Sorrelbook()");
    // The wizard works on the files the program has open and reads back
    // below: those of the database folder (the program folder when
    // installed; the wizard would take its own library's folder for a bare
    // name).
    const std::string strDbFolder = host.Db().GetDBFolder();
    const int bRet = CallSorrelbook(page, host.UserID(), rows, strDbFolder + kMainDbFile, strDbFolder + kWorkDbFile,
                                    host.Log().IsEnabled() ? 1 : 0);
    // The wizard has put what it takes of the rows into its work database:
    // they go before the database is read back into the lists.
    std::vector<std::vector<std::string>>().swap(read.rows);
    host.Log().WriteF("CAddressbookMngDlg::Addressbook_Import() pSorrelbookImport->Sorrelbook() bRet=%d", bRet);
    if (!bRet)
        return;
    ImportLists lists;
    if (!Setting_Addressbook_ImportList(page, host, lists))
        return;
    CAddressbookService &facade = host.Facade();
    const AddressImportCounts &c = lists.counts;
    if (c.nPrivateGroups + c.nPrivateAdds > 0 && !facade.Check_Addressbook_MaxCount(1, c.nPrivateGroups + c.nPrivateAdds))
        return;
    if (c.nPublicGroups + c.nPublicAdds > 0 && !facade.Check_Addressbook_MaxCount(2, c.nPublicGroups + c.nPublicAdds))
        return;
    if (const std::string notice = ImportDurationNotice(c.PrivateTotal()); !notice.empty())
        Ask(page, notice, wxOK | wxICON_INFORMATION);
    if (const std::string question = SharedImportQuestion(c.PublicTotal()); !question.empty()) {
        if (Ask(page, question, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) != wxID_YES)
            return;
    }
    FacadeImportLists forFacade = ForFacade(lists);
    int nPrivate = 0, nPublic = 0;
    // A download has a made-up name; the user knows it as the server's copy.
    facade.Import_Addressbook_FromFile(bTempFile ? std::string("서버에 저장된 개인주소록") : strFilePath, forFacade.groups, forFacade.adds, forFacade.overwrites, &nPrivate,
                                       &nPublic);
    if (nPublic > 0) {
        host.Db().AddressGroup_Del_Backup_LocalOption(2);
        host.Db().Address_Del_Backup_LocalOption(2);
        if (nPublic > 200)
            Ask(page, "공유주소록으로 주소록가져오기를 완료하였습니다.\n\n주소록 화면을 다시 표시합니다.",
                wxOK | wxICON_INFORMATION);
    }
    if (nPrivate > 0 && nPublic == 0 && reloadTree)
        reloadTree();
}

int ImportWorkDatabaseQuietly(IAddressbookPageHost &host)
{
    ImportLists lists;
    std::string error;
    if (!ReadImportLists(host, lists, error))
        return -201;
    FacadeImportLists forFacade = ForFacade(lists);
    const size_t total = forFacade.groups.size() + forFacade.adds.size() + forFacade.overwrites.size();
    int nPrivate = 0, nPublic = 0;
    host.Facade().Import_Addressbook(forFacade.groups, forFacade.adds, forFacade.overwrites, &nPrivate, &nPublic);
    // Its result counts what was made; anything short of every row is a
    // stop on the way.
    if (static_cast<size_t>(nPrivate + nPublic) < total) {
        host.Log().WriteF("ImportWorkDatabaseQuietly() ERROR. 완료=%d/%zu", nPrivate + nPublic, total);
        return -202;
    }
    return 0;
}
