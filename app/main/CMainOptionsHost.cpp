#include "CMainOptionsHost.h"

#include "CCidManagerDlg.h"
#include "CHalvickDlg.h"
#include "CTellaneService.h"

IUserOptHost &CMainOptionsHost::UserOptHost()
{
    return m_dlg.UserOptHost();
}

CProgramUserOptData &CMainOptionsHost::MainOptions()
{
    return m_dlg.UserOptions();
}

int64_t CMainOptionsHost::GetMiSeqNo()
{
    return m_dlg.IsLogined() ? m_dlg.GetService().GetMiSeqNo() : 0;
}

bool CMainOptionsHost::NoVersionServer()
{
    return m_dlg.StartValues().tokens.bNoVersionServer;
}

int CMainOptionsHost::UserDataServer_BackupProcess(int forced, int skipEmpty, int showMessages)
{
    // The backup to the data server comes with the data-server client; until
    // then switching automatic backup on fails as a backup that could not be
    // prepared, so that the option is never stored as on without a backup.
    m_dlg.WriteLog("CHalvickDlg::UserDataServer_BackupProcess(%d, %d, %d) 사용자데이터 백업 준비중", forced,
                   skipEmpty, showMessages);
    return -101;
}

int CMainOptionsHost::UserDataServer_Upload_UserMyInfo(const CProgramUserOptData &, int checkUserDataFlag)
{
    // The upload of the options to the data server comes with the
    // data-server client; the options are saved locally meanwhile.
    m_dlg.WriteLog("CHalvickDlg::UserDataServer_Upload_UserMyInfo() checkUserDataFlag=%d 설정 업로드 준비중",
                   checkUserDataFlag);
    return 0;
}

void CMainOptionsHost::ApplyCidOptions(int nCidType, int nCidSize, int nCidDisplayMode, int nCidStartPos,
                                       int nCidAutoClose)
{
    if (CCidManagerDlg *cid = m_dlg.CidManager())
        cid->ApplyCidOptions(nCidType, nCidSize, nCidDisplayMode, nCidStartPos, nCidAutoClose);
}

void CMainOptionsHost::WriteLog(const std::string &line)
{
    m_dlg.WriteLog("%s", line.c_str());
}
