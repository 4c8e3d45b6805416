/*
 * Fetches one kind of backup into a new file in the scratch folder, using a client set up for this
 * call alone. The client's codes pass through unchanged, and -102 means no scratch file could be
 * made.
 */
#include "UserDataDownload.h"

#include "CDecryptedBackupFolder.h"
#include "daily_log.h"

int DownloadUserDataKind(IUserDataTransport &transport, const UserDataClientSettings &settings, CDailyLog &log,
                         int64_t llMiSeqNo, const std::string &strUserId, const std::string &strKind,
                         CDecryptedBackupFolder &scratch, std::string &strPath, int &nErrDetail)
{
    nErrDetail = 0;
    strPath.clear();
    CUserDataServerManager manager(transport, settings, log);
    if (const int nInit = manager.Init(llMiSeqNo, strUserId, nErrDetail); nInit != 0)
        return nInit;
    std::string path = scratch.NewFile(".csv");
    if (path.empty())
        return -102;
    const int nRet = manager.Getdown_fromServer(strKind, path, nErrDetail);
    log.WriteF("CHalvickDlg::UserDataServer_DownloadFile() strKind=%s, nRet=%d, nErrDetail=%d", strKind.c_str(), nRet,
               nErrDetail);
    // strPath was cleared at the start, so it names a file only after success.
    if (nRet == 0)
        strPath = std::move(path);
    return nRet;
}
