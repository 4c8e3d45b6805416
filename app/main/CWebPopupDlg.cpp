#include "CWebPopupDlg.h"

#include "ClientNotice.h"
#include "CWebWindow.h"
#include "OwnWindowKeys.h"
#include "web_bridge.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CWebPopupDlg::CWebPopupDlg(wxWindow *parent, const CClientNotiPopup &notice, const std::string &authority,
                           RequestFn onRequest, LoadedFn onLoaded)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8(NoticeCaption("", false)), wxDefaultPosition, wxSize(0, 0),
              wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_FLOAT_ON_PARENT),
      m_strNotiId(notice.m_strNotiId), m_strSeq(notice.m_strSeq), m_nWidth(notice.m_nWidth),
      m_nHeight(notice.m_nHeight), m_onRequest(std::move(onRequest)), m_onLoaded(std::move(onLoaded))
{
    // Only its page and its close box close a notice; nothing of it reaches
    // the main window.
    StopEventsAtEdge(*this);
    IgnoreEnterAndEscape(*this);
    CWebWindow::Policy policy;
    policy.serverHost = authority;
    policy.events = NoticePageEvents();
    m_web = new CWebWindow(this, policy);
    m_web->SetOnLoaded([this](const std::string &) { OnPageLoaded(); });
    m_web->SetOnLoadFailed([this] { ShowLoadFailure(); });
    m_web->SetOnRequest([this](const BridgeRequest &r) {
        if (m_onRequest)
            m_onRequest(*this, r);
    });

    m_failurePanel = new wxPanel(this);
    m_failurePanel->SetBackgroundColour(*wxWHITE);
    auto *text = new wxStaticText(m_failurePanel, wxID_ANY, wxString::FromUTF8(kNoticeLoadFailedText));
    auto *close = new wxButton(m_failurePanel, IDC_BTN_LOAD_FAILED_CLOSE, wxString::FromUTF8("닫기"));
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CloseAsOk(); });
    auto *column = new wxBoxSizer(wxVERTICAL);
    column->AddStretchSpacer();
    column->Add(text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    column->Add(close, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    column->AddStretchSpacer();
    m_failurePanel->SetSizer(column);
    m_failurePanel->Hide();

    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_web, 1, wxEXPAND);
    sizer->Add(m_failurePanel, 1, wxEXPAND);
    SetSizer(sizer);

    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        if (!event.CanVeto() || !m_onRequest) {
            event.Skip();
            return;
        }
        CloseAsOk();
    });
}

void CWebPopupDlg::Open(const std::string &url)
{
    m_strUrl = url;
    m_bLoaded = false;
    m_bLoadFailed = false;
    m_failurePanel->Hide();
    m_web->Show();
    Layout();
    // An address the window may not show (a page of another host, or of the
    // server at a port it no longer serves) fails as a page that does not
    // answer does.
    if (!m_web->LoadUrl(url))
        ShowLoadFailure();
}

void CWebPopupDlg::OnPageLoaded()
{
    // After a failure the failure text stays.
    if (m_bLoadFailed)
        return;
    m_bLoaded = true;
    SetTitle(wxString::FromUTF8(NoticeCaption(m_web->CurrentTitle(), false)));
    if (m_onLoaded)
        m_onLoaded(*this);
}

void CWebPopupDlg::ShowLoadFailure()
{
    m_bLoadFailed = true;
    m_web->Hide();
    m_failurePanel->Show();
    Layout();
    SetTitle(wxString::FromUTF8(NoticeCaption("", true)));
    // What it shows now is complete: the row may give the window its size.
    m_bLoaded = true;
    if (m_onLoaded)
        m_onLoaded(*this);
}

void CWebPopupDlg::CloseAsOk()
{
    if (m_onRequest)
        m_onRequest(*this, BridgeRequest{"ButtonOK", {{"callbackText", "0"}}});
}
