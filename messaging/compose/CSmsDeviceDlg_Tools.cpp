// The tool windows the compose panel opens: previews, special characters,
// emoticons and saved messages. Until they exist, each opener says so in the
// log; they will call InsertTextAtCaret and SetSmsMsg.
#include "CSmsDeviceDlg.h"

#include "daily_log.h"

void CSmsDeviceDlg::OnBnClicked_btnPreview()
{
    WriteLog("CSmsDeviceDlg::OnBnClicked_btnPreview() 준비중");
}

void CSmsDeviceDlg::OnBnClicked_btnSpecialChar()
{
    WriteLog("CSmsDeviceDlg::OnBnClicked_btnSpecialChar() 준비중");
}

void CSmsDeviceDlg::OnBnClicked_btnEmoticon()
{
    WriteLog("CSmsDeviceDlg::OnBnClicked_btnEmoticon() 준비중");
}

void CSmsDeviceDlg::OnBnClicked_btnMyLmsMsg()
{
    WriteLog("CSmsDeviceDlg::OnBnClicked_btnMyLmsMsg() 준비중");
}

void CSmsDeviceDlg::CloseChildWindows()
{
}
