/*
 * Shows the postal search page in a borderless frame and passes the chosen result to the target.
 * The constructor sets up the web window with a policy naming one event, ShowPostalSearch loads
 * the page, and OnPageRequest delivers the values and hides the frame for reuse. The target is
 * held by reference and must outlive the frame.
 */
#include "CPostalSearchWebFrameDlg.h"

#include "CWebWindow.h"
#include "IPostalSearchTarget.h"
#include "OwnWindowKeys.h"
#include "web_addresses.h"
#include "web_frame_caption.h"


namespace {

// OnPageRequest looks the values up by these field names, so the two must change together.
const std::vector<BridgeEventRule> &PostalEvents()
{
    static const std::vector<BridgeEventRule> kEvents = {
        {"SearchEnd", true,
         {{"zoneCodeText", BridgeValueKind::Digits, 10}, {"addressText", BridgeValueKind::Text, 512}}},
    };
    return kEvents;
}

} // namespace

CPostalSearchWebFrameDlg::CPostalSearchWebFrameDlg(wxWindow *parent, IPostalSearchTarget &target,
                                                   std::string authority)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8("우편번호 검색"), wxDefaultPosition, wxSize(470, 515),
              wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR),
      m_target(target), m_strAuthority(std::move(authority))
{
    SetBackgroundColour(wxColour(96, 55, 182));
    // Escape does nothing here, and no key of the search reaches the entry
    // window under it (whose Enter moves from box to box, and whose Ctrl+Enter
    // stores the entry).
    StopEventsAtEdge(*this);
    IgnoreEnterAndEscape(*this);
    AddWebFrameCaption(this, "우편번호 검색", 12, 444, [this] { Hide(); });
    // Without Skip the default handler, which would destroy the frame, does not run; a close that
    // cannot be vetoed goes through to it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        if (event.CanVeto())
            Hide();
        else
            event.Skip();
    });

    CWebWindow::Policy policy;
    // ShowPostalSearch builds its address from the same authority, so the page and the policy name
    // one host.
    policy.serverHost = m_strAuthority;
    policy.events = PostalEvents();
    policy.methods = {"SearchEnd"};
    m_web = new CWebWindow(this, policy);
    m_web->SetSize(10, 35, 450, 470);
    m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
    CentreOnParent();
}

void CPostalSearchWebFrameDlg::ShowPostalSearch()
{
    m_web->LoadUrl(PostalSearchUrl(m_strAuthority));
    Show();
    Raise();
}

void CPostalSearchWebFrameDlg::OnPageRequest(const BridgeRequest &request)
{
    if (request.id != "SearchEnd")
        return;
    m_target.SetPostalSearchResult(request.values.at("zoneCodeText"), request.values.at("addressText"));
    Hide();
}
