/*
 * Forwards the options window's requests to the main window, adapting argument types on the way.
 */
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
    // Before a login the answer is 0 and the service is not asked.
    return m_dlg.IsLogined() ? m_dlg.GetService().GetMiSeqNo() : 0;
}

bool CMainOptionsHost::NoVersionServer()
{
    return m_dlg.StartValues().tokens.bNoVersionServer;
}

int CMainOptionsHost::UserDataServer_BackupProcess(int forced, int skipEmpty, int showMessages)
{
    // Any value but 0 counts as true, so 2 works like 1.
    return m_dlg.UserDataServer_BackupProcess(forced != 0, skipEmpty != 0, showMessages != 0);
}

int CMainOptionsHost::UserDataServer_Upload_UserMyInfo(const CProgramUserOptData &opt, int checkUserDataFlag)
{
    // The upload takes a pointer it may write through, so it gets a copy; changes made there do
    // not reach the caller's options.
    CProgramUserOptData copy = opt;
    return m_dlg.UserDataServer_Upload_UserMyInfo(&copy, checkUserDataFlag);
}

void CMainOptionsHost::ApplyCidOptions(int nCidType, int nCidSize, int nCidDisplayMode, int nCidStartPos,
                                       int nCidAutoClose)
{
    if (CCidManagerDlg *cid = m_dlg.CidManager())
        cid->ApplyCidOptions(nCidType, nCidSize, nCidDisplayMode, nCidStartPos, nCidAutoClose);
}

void CMainOptionsHost::WriteLog(const std::string &line)
{
    // The fixed format keeps a percent sign in the line from being read as a conversion.
    m_dlg.WriteLog("%s", line.c_str());
}
