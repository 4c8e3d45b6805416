/*
 * Shows the user guide in a borderless frame with a web view inside; the caption's close action
 * and requests from the page both just hide the frame, so Navigate can load and show it again.
 */
#include "CProgramUserHelpDlg.h"

#include "CWebWindow.h"
#include "OwnWindowKeys.h"
#include "web_frame_caption.h"


CProgramUserHelpDlg::CProgramUserHelpDlg(wxWindow *parent, const std::string &authority)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8("도움말"), wxDefaultPosition, wxSize(850, 556),
              wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT)
{
    SetBackgroundColour(wxColour(103, 98, 241));
    // Enter and Escape do not close the guide, and nothing of it reaches the
    // main window.
    StopEventsAtEdge(*this);
    IgnoreEnterAndEscape(*this);
    AddWebFrameCaption(this, "도움말", 12, 824, [this] { Hide(); });

    CWebWindow::Policy policy;
    policy.serverHost = authority;
    policy.events = {{"ButtonOK", true, {}}, {"ButtonCancel", true, {}}};
    m_web = new CWebWindow(this, policy);
    // Leaves a 10 pixel border: 10 + 830 = 840 of 850 across, 35 + 511 = 546 of 556 down.
    m_web->SetSize(10, 35, 830, 511);
    m_web->SetOnRequest([this](const BridgeRequest &) { Hide(); });
    CentreOnParent();
}

void CProgramUserHelpDlg::Navigate(const std::string &url)
{
    m_web->LoadUrl(url);
    Show();
    Raise();
}
