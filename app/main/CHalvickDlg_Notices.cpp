// The operator's notices in their windows, laid in one row over the main
// window, and the help window they and the main window open.
#include "CHalvickDlg.h"

#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
#include "CProgramUserHelpDlg.h"
#include "CWebPopupDlg.h"
#include "CWebWindow.h"
#include "ClientNotice.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "web_addresses.h"

#include <wx/display.h>
#include <wx/weakref.h>

#include <ctime>
#include <utility>

namespace {

// The help menus of the action codes 3 to 5.
struct HelpMenus {
    // The two names go to Popup_Help() as its first and second menu; the third is left empty.
    const char *menu1;
    const char *menu2;
};

// Code 3 is entry 0, so code 4 gives 4 - 3 = 1, the recording help. Another code gives null, which
// tells PerformNoticeAction() to try its own codes.
const HelpMenus *HelpMenusOf(int code)
{
    static const HelpMenus kMenus[] = {{"01.Cid", "03.Thanks_set"}, {"12.Recording", "01.Record"}, {"03.Sms", "01.SmsSend"}};
    return code >= 3 && code <= 5 ? &kMenus[code - 3] : nullptr;
}

} // namespace

std::string CHalvickDlg::NoticeServerAuthority() const
{
    return ServerAuthority(m_values.servers.Host(), m_values.servers.Port());
}

void CHalvickDlg::Popup_ClientNoti(const std::vector<CClientNotiPopup> &list)
{
    // Leaves before the placing below, so an empty list does not move or raise notices already
    // open.
    if (list.empty())
        return;
    const std::string user = LoginDlg_GetUserID();
    // Read once, so the whole list is measured against the same moment.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (const CClientNotiPopup &notice : list) {
        int64_t until = 0;
        m_QDBManager.SysConfig_GetInt64(user, kNoticeSuppressGroup,
                                        NoticeSuppressName(notice.m_strNotiId, notice.m_strSeq), &until);
        // until is the first second at which the notice may show again: with 1000 stored, it is
        // passed over at 999 and shown at 1000. Without a stored time until stays 0 and the notice
        // shows.
        if (now < until) {
            WriteLog("CHalvickDlg::Popup_ClientNoti() 다시 보지 않음. strNotiId=%s, strSeq=%s",
                     notice.m_strNotiId.c_str(), notice.m_strSeq.c_str());
            continue;
        }
        // There is one window for a notice ID. A notice that comes again loads into its old window
        // with the new sequence number, under which CloseNotice() then stores the time.
        const auto same = std::find_if(m_listWebPopupDlg.begin(), m_listWebPopupDlg.end(),
                                       [&](CWebPopupDlg *d) { return d->NotiId() == notice.m_strNotiId; });
        CWebPopupDlg *dlg = same != m_listWebPopupDlg.end() ? *same : nullptr;
        if (dlg) {
            dlg->SetSeq(notice.m_strSeq);
        } else {
            dlg = new CWebPopupDlg(
                this, notice, NoticeServerAuthority(),
                [this](CWebPopupDlg &d, const BridgeRequest &r) { OnNoticeRequest(d, r); },
                [this](CWebPopupDlg &d) { OnNoticeLoaded(d); });
            m_listWebPopupDlg.push_back(dlg);
        }
        dlg->Open(notice.m_strUrl);
    }
    PlaceNoticeWindows(false);
}

// The row is computed from the sizes in list order, so entry i belongs to window i. It runs twice:
// when the notices open, and with sized set once they have loaded.
void CHalvickDlg::PlaceNoticeWindows(bool sized)
{
    std::vector<NoticeRect> sizes, screens;
    for (CWebPopupDlg *d : m_listWebPopupDlg)
        sizes.push_back({0, 0, d->NoticeWidth(), d->NoticeHeight()});
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetClientArea();
        screens.push_back({r.x, r.y, r.width, r.height});
    }
    const wxPoint mainArea = GetScreenPosition();
    const std::vector<NoticeRect> row = PlaceNoticeRow(sizes, screens, mainArea.x, mainArea.y);
    for (size_t i = 0; i < row.size() && i < m_listWebPopupDlg.size(); ++i) {
        CWebPopupDlg *d = m_listWebPopupDlg[i];
        // A window whose page is still loading gets size 0 by 0 but already has its place in the
        // row; the second run gives it its full size.
        const bool full = sized || d->IsLoaded();
        d->SetSize(row[i].x, row[i].y, full ? row[i].width : 0, full ? row[i].height : 0);
        d->Show();
        d->Raise();
    }
}

void CHalvickDlg::OnNoticeLoaded(CWebPopupDlg &dlg)
{
    if (dlg.LoadFailed())
        WriteLog("CWebPopupDlg::OnNavigateError() WARN. 공지 페이지를 열지 못함. strNotiId=%s, strUrl=%s",
                 dlg.NotiId().c_str(), dlg.Url().c_str());
    // Each loaded page calls this, but the last one does the work: with three notices the first
    // two calls return here and the third places the whole row.
    for (CWebPopupDlg *d : m_listWebPopupDlg)
        if (!d->IsLoaded())
            return;
    PlaceNoticeWindows(true);
}

void CHalvickDlg::CloseNotice(CWebPopupDlg &dlg, const std::string &callbackText)
{
    const int64_t until = NoticeSuppressUntil(static_cast<int64_t>(std::time(nullptr)), callbackText);
    // The time is stored under the ID and the sequence, so a notice with a new sequence shows
    // again. A result of 0 stores nothing.
    if (until > 0)
        m_QDBManager.SysConfig_Set(LoginDlg_GetUserID(), kNoticeSuppressGroup,
                                   NoticeSuppressName(dlg.NotiId(), dlg.Seq()), std::to_string(until));
    // Taken off the list before it goes, so that neither a placing nor a search by ID meets a
    // window about to be destroyed.
    std::erase(m_listWebPopupDlg, &dlg);
    dlg.Hide();
    // The close is usually asked for by the page's own script. Destroying the window at once would
    // pull the web view from under it, so that waits until no script runs.
    CWebPopupDlg *gone = &dlg;
    dlg.Web().CallWhenNoScriptRuns([gone] { gone->Destroy(); });
}

void CHalvickDlg::DestroyNoticeWindows()
{
    m_listLoginNotice.clear();
    // The list is emptied before the windows are touched, so a callback during the loop finds no
    // notice. No "do not show again" time is stored here.
    for (CWebPopupDlg *dlg : std::exchange(m_listWebPopupDlg, {})) {
        dlg->Hide();
        dlg->Web().CallWhenNoScriptRuns([dlg] { dlg->Destroy(); });
    }
}

void CHalvickDlg::PerformNoticeAction(int code)
{
    // Codes 3 to 5 open help pages and end here, 1 and 2 open the options, and other codes do
    // nothing.
    if (const HelpMenus *menus = HelpMenusOf(code)) {
        Popup_Help(menus->menu1, menus->menu2, "");
        return;
    }
    // 1: the data-save tab, 2: the incoming-call window tab.
    if (code == 1 || code == 2)
        Popup_ProgramUserOpt(code == 1 ? 2 : 1);
}

void CHalvickDlg::OpenMyInfoFromNotice(CWebPopupDlg &dlg, int nPage, bool bCloseNotice)
{
    // Not inside the page's message: the control's window is modal, and its
    // loop is not to run in the middle of the web view's signal. The notice
    // closes after the window, as its page asked.
    wxWeakRef<CWebPopupDlg> notice(&dlg);
    CallAfter([this, notice, nPage, bCloseNotice] {
        if (m_bDestroyed)
            return;
        Popup_SetMyInfo(nPage);
        // The window above ran its own event loop, in which the program may have ended or the
        // notice been closed. The weak reference is then null, so both are tested again.
        if (bCloseNotice && notice && !m_bDestroyed)
            CloseNotice(*notice, "");
    });
}

void CHalvickDlg::DialFromNotice(const std::string &strNumber, bool bBringForward)
{
    WriteLog("CHalvickDlg::DialFromNotice() 다이얼패드 번호=%s", strNumber.c_str());
    if (CPhoneDeviceDlg *pad = DialPadOf(*this)) {
        pad->ClearDialNumber("");
        pad->AppendDialNumber(strNumber);
    }
    // The dial pad button's command, posted, shows the pad.
    if (!m_deviceArea.IsShown() || m_deviceArea.Mode() == kDevicePanelSms)
        wxQueueEvent(this, new wxCommandEvent(wxEVT_BUTTON, IDC_BTN_DIALPAD));
    // A hidden main window stays hidden, for instance in mini mode. The request that also closes
    // its notice passes false and does not raise the window.
    if (bBringForward && IsShown())
        ShowAndRaise(this);
}

void CHalvickDlg::OnNoticeRequest(CWebPopupDlg &dlg, const BridgeRequest &request)
{
    using K = NoticeAction::Kind;
    const NoticeAction action = NoticeActionOf(request.id);
    // A value the page did not send reads as empty text, so the cases below need no test of their
    // own.
    const auto value = [&](const char *name) {
        const auto it = request.values.find(name);
        return it == request.values.end() ? std::string() : it->second;
    };
    WriteLog("CWebPopupDlg::OnHtmlClick() strNotiId=%s, id=%s", dlg.NotiId().c_str(), request.id.c_str());
    switch (action.kind) {
    case K::Result1:
        CloseNotice(dlg, value("callbackText"));
        break;
    case K::Result2:
        // Hidden, not closed: the window stays on the list and no time is stored, so a later
        // notice with this ID opens in it again.
        dlg.Hide();
        PerformNoticeAction(action.code);
        break;
    case K::Action:
        PerformNoticeAction(action.code);
        break;
    case K::Help:
    case K::HelpAndResult1:
        Popup_Help(value("menu1"), value("menu2"), value("menu3"));
        if (action.kind == K::HelpAndResult1)
            CloseNotice(dlg, "");
        break;
    case K::MyInfo:
    case K::MyInfoAndResult1:
        // The close is handed on as a flag and not done here, because the notice has to outlive
        // the window that opens later.
        OpenMyInfoFromNotice(dlg, NoticeMyInfoPage(value("SetMyInfoOpt")), action.kind == K::MyInfoAndResult1);
        break;
    case K::Dial:
        DialFromNotice(value("textParameter1"), true);
        break;
    case K::DialAndResult1:
        DialFromNotice(value("textParameter1"), false);
        CloseNotice(dlg, "");
        break;
    case K::None:
        break;
    }
}

void CHalvickDlg::Popup_Help(const std::string &menu1, const std::string &menu2, const std::string &menu3)
{
    const std::string authority = NoticeServerAuthority();
    // The authority is given to the window when it is made; later openings just navigate the same
    // window.
    if (!m_pProgramUserHelpDlg)
        m_pProgramUserHelpDlg = new CProgramUserHelpDlg(this, authority);
    m_pProgramUserHelpDlg->Navigate(HelpPageUrl(authority, menu1, menu2, menu3));
}
