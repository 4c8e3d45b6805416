#include "CSmsChatHtmlView.h"

#include "CSmsChatDlg.h"
#include "CWebWindow.h"
#include "daily_log.h"
#include "web_navigation.h"
#include "web_pictures.h"

#include <wx/sizer.h>

namespace {

// What the page may ask: the methods of its external object. The resend
// carries the row's id, digits only; the save of a picture its path, which
// the window saves only when it handed that picture to the page.
CWebWindow::Policy ChatPagePolicy()
{
    CWebWindow::Policy policy;
    policy.events = {{"AddMessageComplete", false, {}},
                     {"GetMoreMessageTop", false, {}},
                     {"GetMoreMessageBottom", false, {}},
                     {"SmsForward", false, {{"id", BridgeValueKind::Digits, 19}}},
                     {"SavePicture", false, {{"path", BridgeValueKind::Text, 4096}}}};
    policy.methods = {"AddMessageComplete", "GetMoreMessageTop", "GetMoreMessageBottom", "SmsForward", "SavePicture"};
    return policy;
}

} // namespace

std::string CSmsChatHtmlView::PageUrl()
{
    return OwnPageUrl("chat/770.html");
}

CSmsChatHtmlView::CSmsChatHtmlView(CSmsChatDlg *pParentWnd, int64_t llStartSmsLogNo)
    : wxPanel(pParentWnd, wxID_ANY, wxPoint(10, 77), wxSize(400, 300)), m_llStartSmsLogNo(llStartSmsLogNo),
      m_pParentWnd(pParentWnd),
      m_feed([pParentWnd](int64_t no, std::vector<_MMS_DATA> &list) {
          pParentWnd->ReadMmsPictures(no, list);
          // The page shows a row's pictures from our scheme, which serves
          // only the files handed to a page.
          for (const _MMS_DATA &mms : list)
              GrantLocalPicture(mms.strPath);
      })
{
    m_web = new CWebWindow(this, ChatPagePolicy());
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_web, 1, wxEXPAND);
    SetSizer(sizer);
    m_web->SetOnLoaded([this](const std::string &url) { OnDocumentComplete(url); });
    m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
}

void CSmsChatHtmlView::OnInitialUpdate()
{
    m_web->LoadUrl(PageUrl());
}

void CSmsChatHtmlView::OnDocumentComplete(const std::string &url)
{
    // WebKit may report the same load more than once; the rows are handed
    // over once, or a second pass would find the list already taken and
    // empty the queues.
    if (m_bReleased || m_bFilled || url != PageUrl())
        return;
    m_bFilled = true;
    SetMessage(m_llStartSmsLogNo);
}

int CSmsChatHtmlView::Call(const ChatPageCall &call)
{
    if (m_bReleased)
        return -1;
    // A page that cannot take the call loses the row on screen only: it
    // stays stored.
    return m_web->CallPageFunction(call.function, {call.text});
}

void CSmsChatHtmlView::SetMessage(int64_t llStartSmsLogNo)
{
    if (!m_pParentWnd->m_pSmsLogList) {
        m_pParentWnd->Log().Write("CSmsChatHtmlView::SetMessage() ERROR. m_pParentWnd == NULL.");
        return;
    }
    for (const ChatPageCall &call : m_feed.FirstPage(*m_pParentWnd->m_pSmsLogList, llStartSmsLogNo)) {
        Call(call);
        if (m_bReleased)
            return;
    }
}

void CSmsChatHtmlView::AddMessageRow(const CSmsLogTbData &rec, int nScroll)
{
    Call(m_feed.Row(rec, nScroll));
}

void CSmsChatHtmlView::AddRecvMessage(const CSmsLogTbData &rec)
{
    if (const auto call = m_feed.Received(rec))
        Call(*call);
}

void CSmsChatHtmlView::RefreshMessageResult(int64_t llSmsLogNo, int nResult)
{
    Call(m_feed.Result(llSmsLogNo, nResult));
}

void CSmsChatHtmlView::DelMessageAll()
{
    Call(m_feed.DeleteAll());
}

void CSmsChatHtmlView::OnPageRequest(const BridgeRequest &request)
{
    if (m_bReleased)
        return;
    if (request.id == "AddMessageComplete") {
        m_pParentWnd->OnPageRowsAdded();
    } else if (request.id == "GetMoreMessageTop") {
        if (const auto call = m_feed.MoreTop())
            Call(*call);
    } else if (request.id == "GetMoreMessageBottom") {
        if (const auto call = m_feed.MoreBottom())
            Call(*call);
    } else if (request.id == "SmsForward") {
        const auto it = request.values.find("id");
        m_pParentWnd->LoadResendMessage(it == request.values.end() ? std::string() : it->second);
    } else if (request.id == "SavePicture") {
        if (const auto it = request.values.find("path"); it != request.values.end())
            m_pParentWnd->SavePicture(it->second);
    }
}

void CSmsChatHtmlView::Release()
{
    if (m_bReleased)
        return;
    m_bReleased = true;
    Hide();
    m_web->SetOnLoaded(nullptr);
    m_web->SetOnRequest(nullptr);
    m_web->CallWhenNoScriptRuns([this] { Destroy(); });
}
