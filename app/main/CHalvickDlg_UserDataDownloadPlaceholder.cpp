// Stands in for the data server's download until the data-server client
// joins the main window.
#include "CHalvickDlg.h"

int CHalvickDlg::UserDataServer_DownloadFile(const std::string &strKind, CDecryptedBackupFolder &,
                                            std::string &strPath, int &nErrDetail)
{
    WriteLog("CHalvickDlg::UserDataServer_DownloadFile() %s 준비중", strKind.c_str());
    strPath.clear();
    nErrDetail = 0;
    return -1;
}
