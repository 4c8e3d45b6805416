// The conversation window's tool windows: preview, special characters,
// emoticons, saved messages and the recent-search drop-down. They come with
// their own windows; until then each opener writes to the log.
#include "CSmsChatDlg.h"

#include "daily_log.h"

void CSmsChatDlg::OnBnClicked_btnPreview()
{
    Log().WriteF("CSmsChatDlg::OnBnClicked_btnPreview() (미리보기 창 준비중) nMmsFileCnt=%d", m_nMmsFileCnt);
}

void CSmsChatDlg::OnBnClicked_btnSpecialChar()
{
    Log().Write("CSmsChatDlg::OnBnClicked_btnSpecialChar() (특수문자 창 준비중)");
}

void CSmsChatDlg::OnBnClicked_btnEmoticon()
{
    Log().Write("CSmsChatDlg::OnBnClicked_btnEmoticon() (이모티콘 창 준비중)");
}

void CSmsChatDlg::OnBnClicked_btnMyLmsMsg()
{
    const wxRect rc = GetScreenRect();
    Log().WriteF("CSmsChatDlg::OnBnClicked_btnMyLmsMsg() reMe1=%d, %d, w=%d, h=%d (내문자 창 준비중)", rc.x, rc.y,
                 rc.width, rc.height);
}

void CSmsChatDlg::SearchList_AddKeyword(const std::string &text)
{
    // Search words are never logged whole.
    Log().WriteF("CSmsChatSearchListDlg::AddKeyword() (최근 검색어 준비중) 길이=%zu", text.size());
}

void CSmsChatDlg::SearchList_Show()
{
}

void CSmsChatDlg::SearchList_Hide()
{
}

void CSmsChatDlg::CloseToolWindows()
{
}
