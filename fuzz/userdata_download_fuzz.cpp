// A download from the data server (userdata/): the reply's bytes, as the
// transport stores them, are decrypted and read the way the restore and
// the call settings read them. The first byte picks the kind, the rest
// makes the encrypted file (ZrenBuilder.h).
#include "CDecryptedBackupFolder.h"
#include "CUserDataServerManager.h"
#include "CalderSettings.h"
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "IUserDataTransport.h"
#include "UserDataDownload.h"
#include "UserDataNames.h"
#include "ZrenBuilder.h"
#include "addressbook_export.h"
#include "memo_backup_files.h"
#include "restore_records.h"

#include <cstdint>
#include <fstream>

namespace {

// These two name the owner twice: Init uses them to set the owner the file is built for, and
// DownloadUserDataKind gets them again. Were they to differ, the download would be read for
// another owner than the file was made for.
constexpr int64_t kMiSeqNo = 7654321;
constexpr const char *kUserId = "fuzz02";

// A data server whose every download answers with the same bytes.
class AnsweringTransport final : public IUserDataTransport {
public:
    // Writes the body to the given path in binary, so that no byte is translated, and reports
    // status 200. Refusals by status are therefore not reached here; only the content of the file
    // can make a read fail.
    UserDataHttpResult Download(const std::string &, const std::string &localPath) override
    {
        std::ofstream(localPath, std::ios::binary) << m_body;
        return {true, 200, "", ""};
    }
    UserDataHttpResult Upload(const std::string &, const std::string &,
                              const std::vector<UserDataUploadPiece> &) override
    {
        return {false, 0, "", "no uploads here"};
    }
    UserDataHttpResult Get(const std::string &, const std::string &, size_t) override
    {
        return {false, 0, "", "no requests here"};
    }
    void SetBody(std::string body) { m_body = std::move(body); }

private:
    std::string m_body;
};

// The kind is the index into kKinds of the entry point: 1 is the address book, 2 the call memos,
// and the remaining 3 the to-do notes. Rows are converted only after a load that returned 0.
void ReadRestoreFile(uint8_t kind, const std::string &path, CDailyLog &log)
{
    ImportRows rows;
    switch (kind) {
    case 1:
        (void)LoadFromCsv_Addressbook(path, rows, log);
        break;
    case 2:
        if (LoadFromCsv_Memo(path, kCallMemoFieldCount, rows, log) == 0)
            for (const auto &record : rows)
                (void)CallMemoFromRecord(record);
        break;
    default: {
        if (LoadFromCsv_Memo(path, kTodoFieldCount, rows, log) != 0)
            break;
        // The clock is fixed so that one input gives the same result on each run; 1700000000
        // seconds is 2023-11-14 22:13:20 in UTC, so both forms of the time agree.
        const TodoRestoreScreen screen{1920, 1080, 1700000000, "2023-11-14 22:13:20"};
        for (const auto &record : rows) {
            const CTodoMemoTbData memo = TodoMemoFromRecord(record, screen);
            // Checks the whole rectangle, not just its corner: on the 1920 wide screen a note 300
            // wide may start at 1620 at the furthest.
            fuzz::Require(memo.m_nPosX >= 0 && memo.m_nPosX + memo.m_nWidth <= screen.nWidth &&
                              memo.m_nPosY >= 0 && memo.m_nPosY + memo.m_nHeight <= screen.nHeight,
                          "a restored to-do note lies outside the work area");
            fuzz::Require(memo.m_nBgColorIdx >= 0 && memo.m_nBgColorIdx <= 5, "a restored colour out of range");
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputReader input(data, size);
    const uint8_t kind = input.Byte() % 4;
    CDailyLog &log = fuzz::Scratch().Log();

    UserDataClientSettings settings;
    settings.strTempBase = fuzz::Scratch().Folder().string();
    settings.strCipherIdentifier = std::string(kDefaultCipherIdentifier);
    AnsweringTransport transport;
    CUserDataServerManager manager(transport, settings, log);
    int nErrDetail = 0;
    // Init must come before the file is built, since BuildZrenFile takes manager.Owner(). Until
    // SetBody the transport would answer with an empty body.
    fuzz::Require(manager.Init(kMiSeqNo, kUserId, nErrDetail) == 0, "the client does not start");
    transport.SetBody(fuzz::BuildZrenFile(input, manager.Owner(), log).file);

    if (kind == 0) {
        CUserCallSettingData callSettings;
        (void)manager.Open_UserCallSettingData_fromServer(callSettings, nErrDetail);
        return 0;
    }
    // Entry 0 is not reached, as kind 0 has returned above; it keeps the index equal to the kind.
    static constexpr std::string_view kKinds[] = {kKindCallSetting, kKindPriAddress, kKindPriCallMemo,
                                                  kKindTodoMemo};
    CDecryptedBackupFolder scratch(settings.strTempBase);
    std::string path;
    if (DownloadUserDataKind(transport, settings, log, kMiSeqNo, kUserId, std::string(kKinds[kind]), scratch, path,
                             nErrDetail) == 0)
        ReadRestoreFile(kind, path, log);
    return 0;
}
