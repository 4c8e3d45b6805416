#include "CWebPopupDlg.h"

#include "ClientNotice.h"
#include "CWebWindow.h"


CWebPopupDlg::CWebPopupDlg(wxWindow *parent, const CClientNotiPopup &notice, const std::string &authority,
                           RequestFn onRequest, LoadedFn onLoaded)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(0, 0),
              wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_FLOAT_ON_PARENT),
      m_strNotiId(notice.m_strNotiId), m_strSeq(notice.m_strSeq), m_nWidth(notice.m_nWidth),
      m_nHeight(notice.m_nHeight), m_onRequest(std::move(onRequest)), m_onLoaded(std::move(onLoaded))
{
    CWebWindow::Policy policy;
    policy.serverHost = authority;
    policy.events = NoticePageEvents();
    m_web = new CWebWindow(this, policy);
    m_web->SetOnLoaded([this](const std::string &) {
        m_bLoaded = true;
        SetTitle(wxString::FromUTF8(m_web->CurrentTitle()));
        if (m_onLoaded)
            m_onLoaded(*this);
    });
    m_web->SetOnRequest([this](const BridgeRequest &r) {
        if (m_onRequest)
            m_onRequest(*this, r);
    });
    // The close box counts as the page's OK with nothing to suppress.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        if (!event.CanVeto() || !m_onRequest) {
            event.Skip();
            return;
        }
        m_onRequest(*this, BridgeRequest{"ButtonOK", {{"callbackText", "0"}}});
    });
}

void CWebPopupDlg::Open(const std::string &url)
{
    m_bLoaded = false;
    if (!m_web->LoadUrl(url))
        m_bLoaded = false;
}
