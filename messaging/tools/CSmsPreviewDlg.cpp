#include "CSmsPreviewDlg.h"

#include "CMessageBox.h"
#include "CWebWindow.h"
#include "app_titles.h"
#include "sms_preview_content.h"
#include "web_navigation.h"
#include "web_pictures.h"
#include "ScreenPlacement.h"

#include "CHoverButton.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>

namespace {

constexpr char kPreviewPage[] = "sms/109.html";

// The page asks one thing: to save one of the pictures it was handed.
CWebWindow::Policy PreviewPagePolicy()
{
    CWebWindow::Policy policy;
    policy.events = {{"SavePicture", false, {{"path", BridgeValueKind::Text, 4096}}}};
    policy.methods = {"SavePicture"};
    return policy;
}

} // namespace

CSmsPreviewDlg::CSmsPreviewDlg(wxWindow *parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("문자 미리보기"), wxDefaultPosition, wxSize(400, 420),
               wxBORDER_SIMPLE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Children keep the places given them: without this a top-level window
    // stretches a lone child (the close button) over its whole area.
    SetAutoLayout(true);
    SetClientSize(400, 420);
    if (parent)
        MoveOnScreen(*this, parent->GetScreenPosition() + wxPoint(180, 40));
    m_pClose = new CHoverButton(this, 1123, wxPoint(374, 10), wxSize(16, 16));
    m_pClose->LoadBitmap(std::string_view(kTitleCloseSkin));
    m_pClose->SetSize(374, 10, 16, 16);
    m_pClose->SetToolTipText(std::string("닫기"));
    m_pClose->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnClose(); });
    Bind(wxEVT_PAINT, &CSmsPreviewDlg::OnPaint, this);
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN)
            event.Skip();
    });
}

void CSmsPreviewDlg::ShowSmsPreview(const std::string &strText)
{
    ShowPreview(BuildPreviewContentJson(strText, false, {}));
}

void CSmsPreviewDlg::ShowMmsPreview(const std::string &strText, const std::vector<std::string> &pictures, int nMode)
{
    // The page shows the pictures from our scheme, which serves only the
    // files handed to a page.
    for (const std::string &path : pictures)
        GrantLocalPicture(path);
    ShowPreview(BuildPreviewContentJson(MmsPreviewText(strText, nMode), true, pictures));
}

void CSmsPreviewDlg::ShowPreview(const std::string &strContentJson)
{
    if (m_web)
        m_web->Destroy();
    m_strShown.clear();
    // Shown before it is sized: the first showing of this borderless window
    // takes whatever size the toolkit gives it (a single pixel without a
    // window manager), and the size set afterwards holds.
    Show();
    SetClientSize(400, 420);
    m_web = new CWebWindow(this, PreviewPagePolicy());
    m_web->SetOnRequest([this](const BridgeRequest &request) {
        if (const auto it = request.values.find("path"); request.id == "SavePicture" && it != request.values.end())
            SavePicture(it->second);
    });
    m_web->SetSize(10, 36, 380, 374);
    const std::string pageUrl = OwnPageUrl(kPreviewPage);
    m_web->SetOnLoaded([this, pageUrl, strContentJson](const std::string &url) {
        if (url != pageUrl)
            return;
        if (m_web->CallPageFunction("WI_SetContent", {strContentJson}) == 0)
            m_strShown = strContentJson;
    });
    m_web->LoadUrl(pageUrl);
    Refresh();
}

void CSmsPreviewDlg::SavePicture(const std::string &strPath)
{
    const PictureFileChooser choose =
        m_choosePicture ? m_choosePicture : [this](const std::string &name) { return ChoosePictureFile(this, name); };
    if (SaveLocalPictureAs(strPath, choose) == LocalPictureSave::Failed)
        CMessageBox(this, kPictureSaveFailedText, kProductTitle, wxOK | wxICON_EXCLAMATION).ShowModal();
}

void CSmsPreviewDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(96, 55, 182)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(wxFont(wxFontInfo(10).Bold().FaceName("NanumGothic")));
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(wxString::FromUTF8("문자 미리보기"), 12, 10);
}
