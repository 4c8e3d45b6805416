// The conversation window's tool windows: preview, special characters,
// emoticons, saved messages and the recent-search drop-down. Each works on
// the window's editor through its edit target.
#include "CSmsChatDlg.h"

#include "CEmoticonDlg.h"
#include "CMyLmsMsgDlg.h"
#include "CSmsPreviewDlg.h"
#include "ScreenPlacement.h"
#include "CSmsSymbolsDlg.h"
#include "Q_Edit.h"
#include "daily_log.h"
#include "sms_text_rules.h"
#include "text_util.h"

#include <wx/textctrl.h>

// Opens the tool windows and carries what the user picks back into the conversation window. The
// preview, special character, emoticon and saved message windows are made on first use and kept in
// member pointers, while InitToolWindows makes the search list at once. Picked texts return
// through CEditTarget, which inserts at the caret and then applies the length limit, and search
// words through CKeywordOwner. CloseToolWindows puts the windows away after a send, and
// DestroyToolWindows also ends the one that does not belong to this window.
void CSmsChatDlg::CEditTarget::InsertAtCaret(const std::string &text)
{
    // The tool windows hand texts with CR LF line ends; the editor keeps LF.
    m_dlg.m_pMsgEdit->WriteText(wxString::FromUTF8(LfLineBreaks(text)));
    m_dlg.LimitMessageText();
}

void CSmsChatDlg::CEditTarget::ReplaceText(const std::string &text)
{
    m_dlg.SetSmsMsg(LfLineBreaks(text));
}

void CSmsChatDlg::CKeywordOwner::SearchKeyword(const std::string &strWord)
{
    // The cue flag goes down first, so the word is taken as typed text and not as the cue.
    m_dlg.m_bShowingCue = false;
    // ChangeValue sends no text event, unlike SetValue, so the word is searched once, by the call
    // below.
    m_dlg.m_pSearch->ChangeValue(wxString::FromUTF8(strWord));
    m_dlg.m_pSearch->SetInsertionPointEnd();
    m_dlg.m_pSearch->SetForegroundColour(wxColour(87, 87, 87)); // the typed text's colour
    m_dlg.OnBnClicked_btnSearch();
}

void CSmsChatDlg::InitToolWindows()
{
    m_pSearchListDlg = new CSmsChatSearchListDlg(this, m_host.ChatDB(), m_host.ChatUserID(), m_keywordOwner);
    m_pSearchListDlg->LoadKeywords();
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent &event) {
        OnActivateForSearchList(event.GetActive());
        // Skip lets the default handling of the activation go on.
        event.Skip();
    });
}

// Works in two steps: losing activation with the list open only sets the flag, and the next
// activation hides the list and clears it. A list opened while the window is active is left alone.
void CSmsChatDlg::OnActivateForSearchList(bool bActive)
{
    if (m_bProgramExit == 1 || !m_pSearchListDlg)
        return;
    if (!bActive) {
        if (m_pSearchListDlg->IsShown())
            m_bSearchListShownOnDeactivate = 1;
        return;
    }
    if (m_bSearchListShownOnDeactivate) {
        m_pSearchListDlg->Hide();
        m_bSearchListShownOnDeactivate = 0;
    }
}

void CSmsChatDlg::OnBnClicked_btnPreview()
{
    if (!m_pSmsPreviewDlg)
        m_pSmsPreviewDlg = new CSmsPreviewDlg(this);
    m_pSmsPreviewDlg->Show();
    const std::string text = TrimTrailingSpace(EditorText());
    const std::vector<std::string> pictures = GetAttachmentPaths();
    if (pictures.empty())
        m_pSmsPreviewDlg->ShowSmsPreview(text);
    else
        m_pSmsPreviewDlg->ShowMmsPreview(text, pictures, 1);
}

void CSmsChatDlg::OnBnClicked_btnSpecialChar()
{
    if (!m_pSmsSpecialCharDlg)
        m_pSmsSpecialCharDlg = new CSmsSpecialCharDlg(this, &m_editTarget);
    m_pSmsSpecialCharDlg->SetTargetEdit(&m_editTarget);
    m_pSmsSpecialCharDlg->Show();
    m_pSmsSpecialCharDlg->Raise();
}

void CSmsChatDlg::OnBnClicked_btnEmoticon()
{
    // Asked for before any window is made, so a missing address leaves no empty window behind.
    const std::string url = m_host.ChatEmoticonUrl();
    if (url.empty()) {
        Log().Write("CSmsChatDlg::OnBnClicked_btnEmoticon() 이모티콘 주소 없음.");
        return;
    }
    if (!m_pEmoticonDlg)
        m_pEmoticonDlg = new CEmoticonDlg(this, m_host.ChatServerAuthority());
    m_pEmoticonDlg->Show();
    m_pEmoticonDlg->ShowEmoticon(&m_editTarget, url);
}

void CSmsChatDlg::OnBnClicked_btnMyLmsMsg()
{
    IMyLmsMsgStore *store = m_host.ChatMyLmsMsgStore();
    if (!store) {
        Log().Write("CSmsChatDlg::OnBnClicked_btnMyLmsMsg() 내문자 저장소 없음.");
        return;
    }
    const wxRect rc = GetScreenRect();
    Log().WriteF("CSmsChatDlg::OnBnClicked_btnMyLmsMsg() reMe1=%d, %d, w=%d, h=%d", rc.x, rc.y, rc.width,
                 rc.height);
    if (!m_pMyLmsMsgDlg) {
        // The window belongs to the main window and may be picked from after
        // this one closed: the editor is asked for at the pick, and a
        // closing or gone conversation window gives none.
        wxWeakRef<CSmsChatDlg> self(this);
        m_pMyLmsMsgDlg = new CMyLmsMsgDlg(GetParent(), *store, [self]() -> IMessageEditTarget * {
            return self && !self->m_bClosed ? &self->m_editTarget : nullptr;
        });
    }
    // The size is set before the move, so the placing works with the final extent. A conversation
    // window at (300, 200) asks for (280, 100).
    m_pMyLmsMsgDlg->SetSize(496, 724);
    MoveOnScreen(*m_pMyLmsMsgDlg, wxPoint(rc.x - 20, rc.y - 100));
    m_pMyLmsMsgDlg->Show();
    m_pMyLmsMsgDlg->Raise();
    // Loaded at every opening, also when the window is reused.
    m_pMyLmsMsgDlg->LoadMessages();
}

void CSmsChatDlg::SearchList_AddKeyword(const std::string &text)
{
    if (m_pSearchListDlg)
        m_pSearchListDlg->AddKeyword(text);
}

// While m_bOpeningSearchList is set, neither this method nor SearchList_Hide does anything, so
// focus changes caused by the opening cannot open the list twice or close it at once.
void CSmsChatDlg::SearchList_Show()
{
    if (!m_pSearchListDlg || m_pSearchListDlg->IsShown() || m_bOpeningSearchList)
        return;
    m_bOpeningSearchList = 1;
    const wxPoint pt = GetPosition();
    // A window at (100, 50) puts the list at (117, 116).
    m_pSearchListDlg->SetPosition(wxPoint(pt.x + 17, pt.y + 66));
    m_pSearchListDlg->FillList();
    m_pSearchListDlg->ShowDropDown();
    // Typing goes on in the search box while the list is open.
    m_pSearch->SetFocus();
    m_bOpeningSearchList = 0;
}

void CSmsChatDlg::SearchList_Hide()
{
    if (m_pSearchListDlg && m_pSearchListDlg->IsShown() && !m_bOpeningSearchList)
        m_pSearchListDlg->Hide();
}

void CSmsChatDlg::CloseToolWindows()
{
    if (m_pSmsPreviewDlg)
        m_pSmsPreviewDlg->Hide();
    if (m_pSmsSpecialCharDlg)
        m_pSmsSpecialCharDlg->Hide();
    // The emoticon page starts afresh after a send.
    if (m_pEmoticonDlg) {
        m_pEmoticonDlg->Destroy();
        // Cleared so that the next OnBnClicked_btnEmoticon makes a new window and does not touch
        // the destroyed one.
        m_pEmoticonDlg = nullptr;
    }
    if (m_pMyLmsMsgDlg)
        m_pMyLmsMsgDlg->OnBnClicked_btnClose();
}

void CSmsChatDlg::DestroyToolWindows()
{
    CloseToolWindows();
    // This window was created under the conversation window's parent, so it would not go down with
    // the conversation window.
    if (m_pMyLmsMsgDlg)
        m_pMyLmsMsgDlg->Destroy();
}
