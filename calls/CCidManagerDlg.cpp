/*
 * Connects the popup logic to real windows. Call and message events are passed down to the core,
 * which calls back through the host interface to create popups, look up the user's lines and learn
 * the screen's work area. Messages from the popups come back as events and are routed to the core
 * by popup id and class.
 */
#include "CCidManagerDlg.h"

#include "CCidDlg.h"
#include "CPostedMessageEvent.h"

#include <wx/display.h>

// The dialog is a hidden, borderless 1 by 1 window that serves as event target and host. Stacking
// work is queued with CallAfter, so it runs from the event loop after the current handler has
// returned.
CCidManagerDlg::CCidManagerDlg(wxWindow *parent, const CProgramUserOptData &options, CQDBManager &db,
                               CDailyLog &log, LineLookup lines)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE),
      m_options(options), m_db(db), m_log(log), m_lines(std::move(lines)),
      m_stacking([this](std::function<void()> apply) { CallAfter(std::move(apply)); }), m_core(*this, db, log)
{
    Hide();
    Bind(HV_EVT_POSTED_MESSAGE, &CCidManagerDlg::OnPostedMessage, this);
}

// Popups are closed here, while the dialog is still whole: closing restarts the placement, which
// calls back into GetWorkArea, and the views use the stacking member.
CCidManagerDlg::~CCidManagerDlg()
{
    m_core.CloseAllCidWindows();
}

int CCidManagerDlg::RecvCid_Call(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                                 int64_t llLogNo, const std::string &strLogTime, int nCallResult,
                                 int nUserPhoneState, const std::string &strForwardPhone,
                                 const std::string &strCallerInfoSpamDesc,
                                 const std::string &strCallerInfoCompanyName, int nCallerInfoSpamCount,
                                 const std::string &strEventData, bool bIsCallForceEnd)
{
    CidCallEvent ev;
    ev.nCidKind = nCidKind;
    ev.strCallerPhone = strCallerPhone;
    ev.strCalleePhone = strCalleePhone;
    ev.llLogNo = llLogNo;
    ev.strLogTime = strLogTime;
    ev.nCallResult = nCallResult;
    ev.nUserPhoneState = nUserPhoneState;
    ev.strForwardPhone = strForwardPhone;
    ev.strCallerInfoSpamDesc = strCallerInfoSpamDesc;
    ev.strCallerInfoCompanyName = strCallerInfoCompanyName;
    ev.nCallerInfoSpamCount = nCallerInfoSpamCount;
    ev.strEventData = strEventData;
    ev.bIsCallForceEnd = bIsCallForceEnd;
    return m_core.RecvCid_Call(ev);
}

int CCidManagerDlg::RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                                int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg,
                                int nUserPhoneState, const std::string &strForwardPhone,
                                const CSmsLogTbData *pSmsLogData)
{
    return m_core.RecvCid_Sms(nCidKind, strCallerPhone, strCalleePhone, llLogNo, strLogTime, strSmsMsg,
                              nUserPhoneState, strForwardPhone, pSmsLogData);
}

// Calling an empty std::function throws, so a missing lookup is answered as "not one of the user's
// lines".
std::optional<CidLineInfo> CCidManagerDlg::GetUserPhoneInfo(const std::string &strNumber) const
{
    return m_lines ? m_lines(strNumber) : std::nullopt;
}

std::unique_ptr<ICidPopupView> CCidManagerDlg::CreateCidPopup(CidPopupData &data)
{
    // Popups belong to the desktop, not to the main window: they show while
    // the main window is hidden in the tray.
    auto *popup = new CCidDlg(data, this, m_db, m_log);
    // Service and actions are handed over at creation only. A popup already open keeps what it was
    // given, so both must be set before the first event.
    popup->SetCallEndService(m_pCallEndService);
    popup->SetPopupActions(m_pActions);
    return std::make_unique<CCidDlgView>(popup, m_stacking);
}

// Set up like the native popup, except that its view takes no part in the stacking object.
std::unique_ptr<ICidHtmlPopupView> CCidManagerDlg::CreateCidHtmlPopup(CidHtmlPopupData &data)
{
    auto *popup = new CCidThankyouDlg(data, this, m_db, m_log);
    popup->SetCallEndService(m_pCallEndService);
    popup->SetPopupActions(m_pActions);
    return std::make_unique<CCidThankyouView>(popup);
}

CidRect CCidManagerDlg::GetWorkArea() const
{
    // The area is that of display 0, without the space the system reserves. wxRect's right and
    // bottom are the last pixels inside, while the result holds the edges just past them: a width
    // of 1920 from 0 gives a right of 1919 and an edge of 1920.
    const wxRect area = wxDisplay(0u).GetClientArea();
    return {area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1};
}

void CCidManagerDlg::OnPostedMessage(CPostedMessageEvent &event)
{
    // The popup's id travels in the first parameter and its class in the second. An id is used
    // instead of a pointer, so a message arriving after its popup has gone refers to no freed
    // memory.
    const auto id = static_cast<uint64_t>(event.GetWParam());
    const int cls = static_cast<int>(event.GetLParam());
    if (event.GetMessage() == UM_CID_WINDOW_CLOSE)
        m_core.OnCidWindowClose(id, cls);
    else if (event.GetMessage() == UM_CID_NORMAL_STATE)
        m_core.OnCidNormalStateSet(id, cls);
}
