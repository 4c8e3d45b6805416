/*
 * Carries out what the history pages ask by passing it to the main window: its services, database,
 * log, progress window and popups. Answers are copied into the pages' own types, such as
 * HistoryLine and HistoryScreenPoint, so the pages need not know the main window's classes.
 * Nothing is cached here, and each call goes to the main window again. Windows that may be absent,
 * such as the progress window or the address book page, are looked up at the time of the call, and
 * the request is dropped when they are not there.
 */
#include "MainHistoryHost.h"

#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCidManagerDlg.h"
#include "CHalvickDlg.h"
#include "CProgressDlg.h"
#include "CTellaneService.h"
#include "CMainAddressbookHost.h"
#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
#include "MainMemoPages.h"
#include "MainRecordingWindows.h"
#include "MessageBoxes.h"
#include "CCallMemoViewDlg.h"
#include "TellaneMyInfo.h"
#include "WindowEventsYield.h"

#include "app_titles.h"
#include "daily_log.h"
#include "text_util.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

int CMainHistoryHost::GetCall(int64_t llCallLogNo, CCallLogTbData &detail)
{
    return m_dlg.GetService().CallLog().Tellane_GetCallForDelete(llCallLogNo, detail);
}

int CMainHistoryHost::DelCall(int64_t llCallLogNo)
{
    // The error detail is required by the request but goes no further; the caller sees just the
    // return code. DelRecord and DelSms do the same.
    int nErr = 0;
    return m_dlg.GetService().CallLog().Tellane_DelCall(llCallLogNo, &nErr);
}

int CMainHistoryHost::DelRecord(int64_t llCallLogNo)
{
    int nErr = 0;
    return m_dlg.GetService().CallLog().Tellane_DelRecord(llCallLogNo, &nErr);
}

int CMainHistoryHost::DelSms(int64_t llSmsLogNo)
{
    int nErr = 0;
    return m_dlg.GetService().CallLog().Tellane_DelSms(llSmsLogNo, &nErr);
}

int CMainHistoryHost::FindSms(int64_t llSmsLogNo, bool &bHeld)
{
    return m_dlg.GetService().CallLog().Tellane_GetSmsForDelete(llSmsLogNo, bHeld);
}

std::map<std::string, int> CMainHistoryHost::RecordSvcTypes()
{
    return m_dlg.GetService().GetUserPhoneMap_RecordSvcType();
}

std::map<std::string, int> CMainHistoryHost::RecordPermissions()
{
    return m_dlg.GetService().GetUserPhoneMap_RecordPermission();
}

CQDBManager &CMainHistoryHost::Db()
{
    return m_dlg.GetDB();
}

CDailyLog &CMainHistoryHost::Log()
{
    return m_dlg.GetLog();
}

std::vector<HistoryLine> CMainHistoryHost::Lines()
{
    // Builds a separate list, so the caller's lines stay usable while ReloadLines fetches the
    // user's phone list again. The caller has to ask again to see the result of a reload.
    std::vector<HistoryLine> out;
    for (const auto &line : m_dlg.GetService().GetUserPhoneList().m_listData)
        out.push_back({line->strUserPhone, line->strHVPhone, line->nRecordSvcType, line->nRecordPermission});
    return out;
}

void CMainHistoryHost::ReloadLines()
{
    m_dlg.GetService().Reload_GetUserPhoneList();
}

std::map<int, std::string> CMainHistoryHost::CallClassNames()
{
    return m_dlg.CallClassNames();
}

std::vector<std::string> CMainHistoryHost::ThankSubjects()
{
    std::vector<std::string> out;
    for (const auto &tmpl : m_dlg.GetService().GetSmsThankTemplateList().m_listData) {
        // Stops at three templates, and the resize below fills up a shorter list. Five templates
        // give the first three subjects; a single template gives its subject followed by two empty
        // strings.
        if (out.size() == 3)
            break;
        out.push_back(tmpl->m_strSubject);
    }
    // Keeps the result at exactly three entries, even when there are no templates at all.
    out.resize(3);
    return out;
}

bool CMainHistoryHost::RecordAutoSync()
{
    return m_dlg.IsRecordAutoSync();
}

bool CMainHistoryHost::MessageBox(const std::string &text, HistoryBox kind)
{
    // Also the style of HistoryBox::Plain, which shows an OK button without an icon.
    long style = wxOK;
    switch (kind) {
    case HistoryBox::Information:
        style = wxOK | wxICON_INFORMATION;
        break;
    case HistoryBox::Exclamation:
        style = wxOK | wxICON_EXCLAMATION;
        break;
    case HistoryBox::Stop:
        style = wxOK | wxICON_ERROR;
        break;
    case HistoryBox::Question:
        // No is the default button, so pressing Enter at once does not confirm the question. The
        // box also stays on top of other windows.
        style = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP;
        break;
    case HistoryBox::Plain:
        break;
    }
    // The answer is compared with window ids (wxID_YES, wxID_OK), not with the style flags wxYES
    // and wxOK, which have other values. A question gives true for Yes and false for No; the other
    // kinds give true once OK is pressed.
    const int answer = ShowMessageBox(&m_dlg, text, kProductTitle, style);
    return answer == wxID_YES || answer == wxID_OK;
}

void CMainHistoryHost::ProgressBegin(int nTotal, const std::string &text)
{
    m_dlg.Progress_Begin(nTotal, text, 0);
}

void CMainHistoryHost::ProgressSetPos(int nPos)
{
    // The progress window may not exist, for instance before ProgressBegin; the position is then
    // dropped, so callers can report progress without checking.
    if (CProgressDlg *dlg = m_dlg.ProgressWindow())
        dlg->SetPos(nPos, true);
}

void CMainHistoryHost::ProgressEnd()
{
    m_dlg.Progress_End();
}

void CMainHistoryHost::RunAside(const std::function<void()> &work)
{
    // Keeps the windows painted during a long job, at the pace the main window sets. The work is
    // passed on by reference, so it has to stay alive until this call returns.
    RunWhilePainting(m_dlg.PaintPace(), work);
}

HistoryScreenPoint CMainHistoryHost::MainAreaPos(int width, int height)
{
    const wxPoint at = m_dlg.GetMainAreaPos(width, height);
    return {at.x, at.y};
}

void CMainHistoryHost::DownloadCallLogAll()
{
    // The whole history comes again: seconds at the largest sizes.
    const wxBusyCursor busy;
    m_dlg.GetService().CallLog().Download_CallLogAll(1);
}

int CMainHistoryHost::SyncRecordData(const std::string &strHVPhone)
{
    return m_dlg.GetService().Records().Tellane_SyncRecordData(strHVPhone);
}

int CMainHistoryHost::RecordStart(const std::string &strSvcNumber, const std::string &strRecordId, int nSource)
{
    return m_dlg.GetService().Records().Tellane_RecordStart(strSvcNumber, strRecordId, nSource);
}

int CMainHistoryHost::RecordStop(const std::string &strSvcNumber, const std::string &strRecordId, int nSource)
{
    return m_dlg.GetService().Records().Tellane_RecordStop(strSvcNumber, strRecordId, nSource);
}

void CMainHistoryHost::CidSetRecordButton(int64_t llCallLogNo, int nState)
{
    if (CCidManagerDlg *cid = m_dlg.CidManager())
        cid->SetRecordButton(llCallLogNo, nState);
}

std::string CMainHistoryHost::RecordSummaryTitle(int64_t llCallLogNo)
{
    CRecordSummaryData summary;
    // The structure serves both ways: the call number goes in as the key, and the title is read
    // from the same object after the request.
    summary.m_llCallLogNo = llCallLogNo;
    int nErr = 0;
    // A negative result is a failure and gives an empty title, which the caller cannot tell from a
    // summary whose title is empty.
    if (m_dlg.GetService().Records().Tellane_GetRecordSummary(&summary, &nErr) < 0)
        return {};
    return summary.m_strTitle;
}

void CMainHistoryHost::Dial(const std::string &strPeer)
{
    // The calling number is the one the dial pad holds. Without a dial pad the call still starts,
    // with an empty calling number for CallStart to deal with.
    CPhoneDeviceDlg *pad = DialPadOf(m_dlg);
    CMainAddressbookHost(m_dlg).CallStart(pad ? pad->GetCallerPhone() : std::string(), strPeer);
}

void CMainHistoryHost::SendSms(const std::string &strLabel, const std::string &strPeer)
{
    CMainAddressbookHost(m_dlg).PopupSmsDevice(strLabel, strPeer);
}

void CMainHistoryHost::SendThankSms(int nIndex, const std::string &strPeer)
{
    m_dlg.GetService().SmsSend().SmsThankSend(nIndex, strPeer);
}

void CMainHistoryHost::ThankSmsSetting()
{
    m_dlg.Popup_SetMyInfo(kMyInfoPageThankTemplates);
}

void CMainHistoryHost::CallMemoEdit(const CCallLogTbData &call, const std::string &strPeerText,
                                    const std::string &strTimeText)
{
    m_dlg.GetService().CallLog().CallMemoMod(call.m_llCallMemoNo, call.m_llCallLogNo, strPeerText, strTimeText);
}

void CMainHistoryHost::CallMemoDelete(int64_t llCallMemoNo)
{
    m_dlg.GetService().CallLog().CallMemoDel(llCallMemoNo);
}

void CMainHistoryHost::OpenProfile(int nAgType, int64_t llArNo)
{
    CAddressbookMngDlg *page = m_dlg.AddressbookPage();
    // Both steps can fail quietly: without the address book page, or without a matching entry in
    // its tree, no profile window opens and the user gets no message from here.
    AbTreeNode *item = page ? page->AddressTree_FindItem(nAgType, 2, llArNo) : nullptr;
    if (item)
        page->Tree().OpenAddressInputDlg_Mod(item, nAgType, llArNo);
}

void CMainHistoryHost::AddFriend(const std::string &strPeer)
{
    CAddressbookMngDlg *page = m_dlg.AddressbookPage();
    if (!page)
        return;
    // Separators are removed first, since the prefix test below looks at the first two characters
    // of the number.
    const std::string digits = GetDigitsOnly(strPeer);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // "010-1234-5678" becomes "01012345678" and fills the mobile field; "02-123-4567" becomes
    // "021234567" and fills the other number field. One of the two fields is always left empty.
    const bool mobile = digits.rfind("01", 0) == 0;
    page->Tree().OpenAddressInputDlg_Add(nullptr, 2, 0, mobile ? digits : "", mobile ? "" : digits, "", "");
}

void CMainHistoryHost::BlockNumber(const std::string &strPeer)
{
    // The number is handed over as bare digits, as in AddFriend, and the empty rectangle gives the
    // popup no area to go by.
    m_dlg.Popup_AddressBlock(GetDigitsOnly(strPeer), wxRect());
}

void CMainHistoryHost::CallClassSetting()
{
    m_dlg.Popup_CallClassSetting();
}

void CMainHistoryHost::RecordSearch()
{
    m_dlg.Popup_RecordSearch();
}

void CMainHistoryHost::PlayRecording(const CCallLogTbData &call, const std::string &strPeerText, bool bAi)
{
    m_dlg.RecordingWindows().OpenRecordList(call, strPeerText, bAi);
}

void CMainHistoryHost::ShowAIScript(int64_t llCallLogNo, int nIndex, int bAiMemo)
{
    m_dlg.GetService().TranscriptOpener().ShowAIScript(llCallLogNo, nIndex, bAiMemo);
}

void CMainHistoryHost::CallMemoReload()
{
    // The page is found by its window name at each call. When it does not exist there is nothing
    // to refresh.
    if (CCallMemoMngDlg *page = FindCallMemoPage())
        page->View().ReloadData();
}
