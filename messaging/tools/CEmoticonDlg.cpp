#include "CEmoticonDlg.h"

#include "CWebWindow.h"
#include "OwnWindowKeys.h"
#include "emoticon_text.h"
#include "message_edit_target.h"

#include <wx/sizer.h>

namespace {

constexpr char kPickEvent[] = "hvEmoticonPick";

// Ours, run in the page after every load: a click on any text area tells
// the window, carrying nothing; the window reads the text it wants itself.
constexpr char kWatchTextAreas[] =
    "document.addEventListener('click',function(e){var t=e.target;"
    "if(t&&t.tagName==='TEXTAREA'&&window.hvPost)window.hvPost('hvEmoticonPick',{});},true);'ok'";

} // namespace

CEmoticonDlg::CEmoticonDlg(wxWindow *parent, const std::string &serverAuthority)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("이모티콘"), wxDefaultPosition, wxSize(420, 520),
               wxDEFAULT_DIALOG_STYLE)
{
    CWebWindow::Policy policy;
    policy.serverHost = serverAuthority;
    policy.events = {BridgeEventRule{kPickEvent, true, {}, false}};
    m_web = new CWebWindow(this, policy);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_web, 1, wxEXPAND);
    SetSizer(sizer);
    m_web->SetOnLoaded([this](const std::string &) { m_web->RunPageScript(kWatchTextAreas); });
    m_web->SetOnRequest([this](const BridgeRequest &request) {
        if (request.id == kPickEvent)
            CallAfter([this] { OnEmoticonPicked(); });
    });
    // A page that cannot load leaves nothing to pick from and nothing to
    // close the window with: the window closes.
    m_web->SetOnLoadFailed([this] { Hide(); });
    // Enter and Escape that the page leaves end it as a dialog's own OK and
    // Cancel do: hidden, the page kept for the next opening.
    OkOnEnterCancelOnEscape(*this, [this] { Hide(); }, [this] { Hide(); });
}

void CEmoticonDlg::ShowEmoticon(IMessageEditTarget *target, const std::string &strPageUrl)
{
    m_target = target;
    if (!m_web->LoadUrl(strPageUrl)) {
        Hide();
        return;
    }
    Show();
    Raise();
}

void CEmoticonDlg::OnEmoticonPicked()
{
    std::string raw;
    if (m_target && m_web->RunPageScript(EmoticonReadScript(), &raw))
        m_target->ReplaceText(EmoticonPickText(raw));
    Hide();
}
