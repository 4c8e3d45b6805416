// The tool windows the compose panel opens and owns: previews, special
// characters, emoticons and saved messages. Each works on the panel's
// message through IMessageEditTarget.
#include "CSmsDeviceDlg.h"

#include "CEmoticonDlg.h"
#include "CMyLmsMsgDlg.h"
#include "CSmsPreviewDlg.h"
#include "ScreenPlacement.h"
#include "CSmsSymbolsDlg.h"
#include "daily_log.h"

// Creates each tool window on the first click that needs it, keeps it in a member pointer and
// shows that same window on later clicks. Two handlers first ask the host for an address or a
// store, and return with a log line when there is none. Content or edit target is renewed on each
// click, since the panel's message may have changed in between. CloseChildWindows only hides the
// windows, so the pointers stay usable for the next click.
void CSmsDeviceDlg::OnBnClicked_btnPreview()
{
    if (!m_pSmsPreviewDlg)
        m_pSmsPreviewDlg = new CSmsPreviewDlg(this);
    m_pSmsPreviewDlg->Show();
    const std::string text = BuildSendText();
    if (m_attachments.empty()) {
        m_pSmsPreviewDlg->ShowSmsPreview(text);
        return;
    }
    std::vector<std::string> pictures;
    // An attachment whose prepared path is empty falls back to its source file, so the preview
    // gets one path per attachment, in list order.
    for (const Attachment &a : m_attachments)
        pictures.push_back(a.prepared.empty() ? a.source : a.prepared);
    m_pSmsPreviewDlg->ShowMmsPreview(text, pictures, 1);
}

void CSmsDeviceDlg::OnBnClicked_btnSpecialChar()
{
    if (!m_pSmsSpecialCharDlg)
        m_pSmsSpecialCharDlg = new CSmsSpecialCharDlg(this, &EditTarget());
    // Needed for a window built on an earlier click: the constructor's target was the edit of that
    // time, and symbols must go to the one EditTarget() returns now.
    m_pSmsSpecialCharDlg->SetTargetEdit(&EditTarget());
    m_pSmsSpecialCharDlg->Show();
    m_pSmsSpecialCharDlg->Raise();
}

void CSmsDeviceDlg::OnBnClicked_btnEmoticon()
{
    const std::string url = m_host->SmsDevice_EmoticonUrl();
    if (url.empty()) {
        WriteLog("CSmsDeviceDlg::OnBnClicked_btnEmoticon() 이모티콘 주소 없음.");
        return;
    }
    if (!m_pEmoticonDlg)
        m_pEmoticonDlg = new CEmoticonDlg(this, m_host->SmsDevice_ServerAuthority());
    m_pEmoticonDlg->Show();
    m_pEmoticonDlg->ShowEmoticon(&EditTarget(), url);
}

void CSmsDeviceDlg::OnBnClicked_btnMyLmsMsg()
{
    IMyLmsMsgStore *store = m_host->SmsDevice_MyLmsMsgStore();
    if (!store) {
        WriteLog("CSmsDeviceDlg::OnBnClicked_btnMyLmsMsg() 내문자 저장소 없음.");
        return;
    }
    const wxRect rc = GetScreenRect();
    WriteLog("CSmsDeviceDlg::OnBnClicked_btnMyLmsMsg() reMe1=%d, %d, w=%d, h=%d", rc.x, rc.y, rc.width, rc.height);
    if (!m_pMyLmsMsgDlg)
        m_pMyLmsMsgDlg = new CMyLmsMsgDlg(this, *store, [this]() -> IMessageEditTarget * { return &EditTarget(); });
    m_pMyLmsMsgDlg->SetSize(496, 724);
    // GetRight() is the last column inside the rectangle, so + 1 asks for the place just beside
    // the panel: at x 100 and 170 wide, GetRight() is 269 and the window goes to 270.
    MoveOnScreen(*m_pMyLmsMsgDlg, wxPoint(rc.GetRight() + 1, rc.y));
    m_pMyLmsMsgDlg->Show();
    m_pMyLmsMsgDlg->Raise();
    m_pMyLmsMsgDlg->LoadMessages();
}

void CSmsDeviceDlg::CloseChildWindows()
{
    // The casts give the braced list one element type. A pointer is null while its window has not
    // been opened.
    for (wxWindow *w : {static_cast<wxWindow *>(m_pSmsPreviewDlg), static_cast<wxWindow *>(m_pSmsSpecialCharDlg),
                        static_cast<wxWindow *>(m_pEmoticonDlg), static_cast<wxWindow *>(m_pMyLmsMsgDlg)})
        if (w)
            w->Hide();
}
