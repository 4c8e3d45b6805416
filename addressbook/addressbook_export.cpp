/*
 * Writes an address book out as a spreadsheet or a CP949 comma-separated file, and reads the
 * latter back. Both exports load the book's tree through ReadBook, and SetData walks it, handing
 * one row per entry to a sink. The spreadsheet path collects those rows in a SheetTable before
 * writing, while the CSV path lets the writer pull them one at a time. EntryRow and
 * AddressbookExportColumns have to agree on column order, since cells are matched to headers by
 * position alone.
 */
#include "addressbook_export.h"

#include "CQDBManager.h"
#include "PrivateFiles.h"
#include "addressbook_labels.h"
#include "app_titles.h"
#include "daily_log.h"
#include "korean_particle.h"
#include "memo_backup_files.h"

#include <cerrno>
#include <filesystem>

namespace {

// Texts edited in a multi-line box keep "\r\n" in the database; the sheet
// holds a single "\n" per break so a spreadsheet shows one line break.
std::string OneBreak(std::string text)
{
    size_t at = 0;
    // Erasing one character removes the "\r" and leaves the position on the "\n", from where the
    // search goes on. Lone "\r" or "\n" characters stay as they are.
    while ((at = text.find("\r\n", at)) != std::string::npos)
        text.erase(at, 1);
    return text;
}

SheetRow EntryRow(const CAddressTbData &e, const std::string &strGroupPath)
{
    // Twenty cells in the order of AddressbookExportColumns. Adding or moving one means changing
    // that table too, and files already exported would no longer line up when read back. The
    // birthday type is written as its number, 1 solar and 0 lunar, as its header says.
    return {e.m_strArName,     strGroupPath,        e.m_strMobilePhone,         e.m_strOfficePhone,
            e.m_strHomePhone,  e.m_strFaxPhone,     e.m_strCompany,             e.m_strTeam,
            e.m_strTitle,      e.m_strBusiness,     e.m_strZipCode,             e.m_strAddress,
            e.m_strEMail,      OneBreak(e.m_strMemo), e.m_strBirthday,          std::to_string(e.m_nBirthdayType),
            e.m_strRelatedName, OneBreak(e.m_strHowKnow), e.m_strRecommender,   OneBreak(e.m_strFavority)};
}

// Hands each entry's row under node to sink, in the tree's order; false
// once sink refused one. Parent path "/" gives "/" + name; the book's root
// has no name, so its own entries get "/".
bool SetData(const CAddressbookTreeInfo &node, const std::string &strParentPath, int &nRow, const SheetRowSink &sink,
             CDailyLog &log)
{
    // A node without a group record also counts as the root. Both numbers must be 0 otherwise, so
    // a group directly under the root, whose own number is not 0, keeps its name.
    const bool bRoot = !node.m_pGroup || (node.m_pGroup->m_llAgNo == 0 && node.m_pGroup->m_llAgParentNo == 0);
    const std::string strName = bRoot ? "" : node.m_pGroup->m_strAgName;
    // The special case for "/" avoids a doubled slash: the root gives "/", its child "A" gives
    // "/A", and a child "B" of that gives "/A/B".
    const std::string strPath = strParentPath == "/" ? "/" + strName : strParentPath + "/" + strName;
    log.WriteF("CAddressbookExportDlg::SetData() nRow=%d, GroupCount=%d, AddressCount=%d", nRow,
               node.GetGroupCount(), node.GetAddressCount());
    // A group's own entries come before those of its subgroups, and the list pointer may be null.
    if (node.m_pAddressList)
        for (const auto &entry : node.m_pAddressList->m_listData) {
            // A refusal ends the whole walk, because each recursion level passes the false upward.
            // The row counter is shared by reference across levels and moves only for accepted
            // rows.
            if (!sink(EntryRow(*entry, strPath)))
                return false;
            ++nRow;
        }
    for (const auto &child : node.m_listChild)
        if (!SetData(*child, strPath, nRow, sink, log))
            return false;
    return true;
}

// pszFailFormat: the log line of a book that cannot be read, with its "%d".
int ReadBook(CQDBManager &db, int nAgType, const std::string &strRootName, const char *pszFailFormat,
             CAddressbookTreeInfo &root, CDailyLog &log)
{
    const int nRet = db.Addressbook_GetRoot(nAgType, strRootName, &root, false);
    // Only logs the database's code; each caller turns a failure into its own result.
    if (nRet != 0)
        log.WriteF(pszFailFormat, nRet);
    return nRet;
}

} // namespace

const std::vector<AddressbookExportColumn> &AddressbookExportColumns()
{
    // Both export formats take their headers from here, but the widths are used by the spreadsheet
    // alone.
    static const std::vector<AddressbookExportColumn> columns = {
        {"성명", 10},      {"그룹", 30},     {"휴대폰 전화번호", 10}, {"사무실 전화번호", 10}, {"집 전화번호", 10},
        {"팩스 전화번호", 10}, {"회사명", 10}, {"부서", 10},            {"직책", 10},            {"담당업무", 15},
        {"우편번호", 10},  {"주소", 30},     {"이메일", 15},          {"인물메모", 15},        {"생년월일", 10},
        {"양(1)/음(0)", 10}, {"인맥분류", 15}, {"만난상황", 15},       {"추천인", 10},          {"관심사", 15},
    };
    return columns;
}

SheetTable AddressbookExportTable(const CAddressbookTreeInfo &root, CDailyLog &log)
{
    SheetTable table;
    table.strSheetName = "Addressbook Sheet";
    for (const AddressbookExportColumn &column : AddressbookExportColumns()) {
        table.headers.emplace_back(column.pszHeader);
        table.columnWidths.push_back(column.dWidth);
    }
    // Row 1 is the header, so the first entry is row 2. The number serves the log lines only.
    int nRow = 2;
    // The result can be ignored because this sink accepts every row.
    SetData(
        root, "/", nRow,
        [&table](const SheetRow &row) {
            table.rows.push_back(row);
            return true;
        },
        log);
    return table;
}

std::string AddressbookExportFileName(const std::string &strBookName, const std::tm &now)
{
    // std::tm counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 prints as
    // 2000-01.
    return StringFormat("%s - %s(%04d-%02d-%02d).xlsx", kProductTitle, strBookName.c_str(), now.tm_year + 1900,
                        now.tm_mon + 1, now.tm_mday);
}

std::string AddressbookExportLogPath(const std::string &strProgramFolder, const std::tm &now)
{
    // Nothing is put between the program folder and "ExcelLog", so the folder must arrive with its
    // trailing slash.
    return StringFormat("%sExcelLog/AddressbookExport_%04d%02d%02d-%2d%2d%2d.txt", strProgramFolder.c_str(),
                        now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
}

std::string AddressbookExportDoneQuestion(const std::string &strBookName, const std::string &strPath)
{
    return StringFormat("%s를 내보내기 완료하였습니다.\n\n%s\n\n%s 파일을 열어 보시겠습니까?", strBookName.c_str(),
                        strPath.c_str(), std::filesystem::path(strPath).filename().string().c_str());
}

std::string AddressbookExportFailedMessage(const std::string &strBookName, const std::string &strReason)
{
    return WithParticle(strBookName, KoreanParticle::EulReul) + " 내보내지 못했습니다.\n\n" + strReason;
}

AddressbookExportResult ExportAddressbook(CQDBManager &db, int nAgType, const std::string &path,
                                          const std::string &strFailLogPath, CDailyLog &log)
{
    AddressbookExportResult result;
    CAddressbookTreeInfo root;
    result.nRet = ReadBook(db, nAgType, BookName(nAgType),
                           "CAddressbookExportDlg::OnBnClicked_btnExport() pQDBManager->Addressbook_GetRoot() nRet=%d",
                           root, log);
    const SheetTable table = result.nRet == 0 ? AddressbookExportTable(root, log) : SheetTable{};
    if (result.nRet != 0) {
        // The database's own code is already in the log; callers see -1 for a failed read and -2
        // for a failed write.
        result.nRet = -1;
        result.strError = "주소록을 읽지 못했습니다.";
        return result;
    }
    // On success nRet is still the 0 that ReadBook returned.
    if (WriteXlsx(path, table, &result.strError))
        return result;
    // The writer's reason stays in strError for the caller and is also saved to the failure log,
    // if a path was given. The folder is made before the file because the file needs it, and
    // trouble with either adds a warning without changing the result.
    result.nRet = -2;
    log.WriteF("CAddressbookExportDlg::OnBnClicked_btnExport() ERROR. 내보내기 실패. nRows=%zu, strError=%s",
               table.rows.size(), result.strError.c_str());
    // The folder holds the user's numbers: private, as is the file.
    if (!strFailLogPath.empty() &&
        (!fileutil::MakePrivateFolder(fileutil::ParentFolder(strFailLogPath)) ||
         !fileutil::ReplaceFile(strFailLogPath, result.strError + "\n")))
        log.WriteF("CAddressbookExportDlg::OnBnClicked_btnExport() WARN. 내보내기 로그 파일 저장 실패. errno=%d", errno);
    return result;
}

int SaveAsCsv_PriAddress(const std::string &path, CQDBManager &db, CDailyLog &log)
{
    // The tree must live until the writer is done, since the producer below refers to it rather
    // than copying it. The empty root name does not show in the file, as SetData leaves the root's
    // name out of paths.
    CAddressbookTreeInfo root;
    if (ReadBook(db, 1, "", "CAddressbookExportDlg::SaveAsCsv_PriAddress() pQDBManager->Addressbook_GetRoot() ERROR. nRet=%d",
                 root, log) != 0)
        return -1;
    // 30,000 entries with every text at its limit make a file of some 100
    // MB: each row is converted and written as it comes, never the whole
    // table or the whole file at once.
    SheetRow headers;
    for (const AddressbookExportColumn &column : AddressbookExportColumns())
        headers.emplace_back(column.pszHeader);
    // Runs inside WriteCsvCp949Rows, which supplies the sink. The captures by reference hold
    // because that call ends before this function returns, and the walk's false tells the writer
    // that it was cut short.
    const SheetRowProducer rows = [&](const SheetRowSink &sink) {
        int nRow = 2;
        return SetData(root, "/", nRow, sink, log);
    };
    std::string strError;
    if (!WriteCsvCp949Rows(path, headers, rows, &strError)) {
        log.WriteF("CAddressbookExportDlg::SaveAsCsv_PriAddress() m_ctlExport.ExportToTextFile() ERROR. strError=%s",
                   strError.c_str());
        return -2;
    }
    return 0;
}

int LoadFromCsv_Addressbook(const std::string &path, std::vector<std::vector<std::string>> &rows, CDailyLog &log,
                            const SpreadsheetLimits &limits)
{
    // Shares the memo file reader, told to expect the address book's field count. Its result code
    // goes back unchanged, and ReadAddressImportFile relies on 0 meaning success.
    return LoadFromCsv_Memo(path, kAddressbookCsvFieldCount, rows, log, limits);
}
