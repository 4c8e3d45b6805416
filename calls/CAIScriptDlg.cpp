#include "CAIScriptDlg.h"

#include "CMessageBox.h"
#include "CWebWindow.h"
#include "daily_log.h"
#include "web_frame_caption.h"
#include "web_navigation.h"

#include <wx/stattext.h>

namespace {

constexpr const char kCaption[] = "HV 누리벨 Plus";

const std::vector<BridgeEventRule> &AIScriptEvents()
{
    static const std::vector<BridgeEventRule> kEvents = {
        {"HTML_OnClickClose", false, {}},
        {"HTML_OnClickSaveScript", false, {}},
        {"HTML_AddRemainScript", false, {}},
        {"HTML_ShowDialog", false, {}},
        {"HTML_OnClickRefresh", false, {}},
        {"HTML_OnClickPrev", false, {}},
        {"HTML_OnClickNext", false, {}},
        {"HTML_OnClickModify", false, {{"json", BridgeValueKind::Text, 256 * 1024}}},
    };
    return kEvents;
}

std::string PageUrl(int nPageId)
{
    return OwnPageUrl("script/" + std::to_string(nPageId) + ".html");
}

} // namespace

CAIScriptDlg::CAIScriptDlg(wxWindow *parent, IAIScriptSource &source, CDailyLog &log, CloseFn onClose)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8("레코딩 스크립트"), wxDefaultPosition, wxSize(440, 600),
              wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR),
      m_core(source, log), m_log(log), m_onClose(std::move(onClose))
{
    SetBackgroundColour(wxColour(0x60, 0x37, 0xB6));
    m_title = AddWebFrameCaption(this, "레코딩 스크립트", 15, 414, [this] { RequestClose(); }, 1123);

    CWebWindow::Policy policy;
    policy.events = AIScriptEvents();
    for (const BridgeEventRule &rule : policy.events)
        policy.methods.push_back(rule.id);
    m_web = new CWebWindow(this, policy);
    m_web->SetSize(10, 34, 420, 556);
    m_web->SetOnLoaded([this](const std::string &url) { OnDocumentComplete(url); });
    m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
    m_inform = [this](const std::string &text, long icon) {
        CMessageBox(this, text, kCaption, wxOK | icon).ShowModal();
    };
}

CAIScriptDlg::~CAIScriptDlg()
{
    m_web->SetOnLoaded(nullptr);
    m_web->SetOnRequest(nullptr);
}

void CAIScriptDlg::Inform(const std::string &text, long icon)
{
    if (m_inform)
        m_inform(text, icon);
}

void CAIScriptDlg::RequestClose()
{
    if (m_bSaving)
        return;
    Hide();
    if (m_onClose)
        m_onClose();
}

void CAIScriptDlg::Open(const AIScriptWindowFields &fields)
{
    Hide();
    m_core.Open(fields);
    m_title->SetLabel(wxString::FromUTF8(fields.strTitle));
    ShowChosenPage();
}

bool CAIScriptDlg::Shows(int64_t llCallLogNo, int nIndex) const
{
    return m_core.Fields().llCallLogNo == llCallLogNo && m_core.Fields().nIndex == nIndex;
}

void CAIScriptDlg::ShowChosenPage()
{
    const AIScriptPage page = m_core.ChoosePage();
    if (page.nPageId == 0) {
        Inform(page.message, wxICON_ERROR);
        RequestClose();
        return;
    }
    m_strPageUrl = PageUrl(page.nPageId);
    m_web->LoadUrl(m_strPageUrl);
}

void CAIScriptDlg::OnDocumentComplete(const std::string &url)
{
    if (url != PageUrl(kAIScriptPageTranscript) && url != PageUrl(kAIScriptPageConverting)) {
        m_log.WriteF("CAIScriptHtmlView::OnDocumentComplete() 무시. url=%s", url.c_str());
        return;
    }
    m_web->CallPageFunction("WI_SetInfo", {m_core.InfoJson()});
    if (url == PageUrl(kAIScriptPageTranscript) && m_core.GetRecordTextResult() == 200) {
        m_web->CallPageFunction(m_core.PrevEnabled() ? "WI_SetEnableBtnPrev" : "WI_SetDisableBtnPrev");
        m_web->CallPageFunction(m_core.NextEnabled() ? "WI_SetEnableBtnNext" : "WI_SetDisableBtnNext");
        m_web->CallPageFunction("WI_AddScript", {m_core.ScriptJson()});
    }
    SetRecordFile();
}

void CAIScriptDlg::SetRecordFile()
{
    const std::string json = m_core.RecordFileJson();
    if (json.empty()) {
        Inform("레코딩 파일을 불러올 수 없습니다.", wxICON_INFORMATION);
        RequestClose();
        return;
    }
    m_web->CallPageFunction("WI_AddRecordFile", {json});
}

void CAIScriptDlg::Move(bool next)
{
    const AIScriptMove move = next ? m_core.MoveToNext() : m_core.MoveToPrev();
    if (move.kind == AIScriptMove::Kind::NoMore) {
        Inform(move.message, wxICON_ERROR);
        return;
    }
    if (move.kind == AIScriptMove::Kind::Failed) {
        Inform(move.message, wxICON_ERROR);
        RequestClose();
        return;
    }
    m_title->SetLabel(wxString::FromUTF8(m_core.Fields().strTitle));
    ShowChosenPage();
}

void CAIScriptDlg::OnPageRequest(const BridgeRequest &request)
{
    const std::string &id = request.id;
    if (id == "HTML_ShowDialog") {
        if (!IsShown())
            Show();
        Raise();
    } else if (id == "HTML_OnClickClose") {
        RequestClose();
    } else if (id == "HTML_OnClickRefresh") {
        m_core.Refresh();
        ShowChosenPage();
    } else if (id == "HTML_OnClickPrev") {
        Move(false);
    } else if (id == "HTML_OnClickNext") {
        Move(true);
    } else if (id == "HTML_OnClickModify") {
        m_core.SaveModifyScript(request.values.at("json"));
    } else if (id == "HTML_OnClickSaveScript") {
        m_log.WriteF("CAIScriptDlg::SaveScript() 텍스트 저장은 아직 없음. llCallLogNo=%lld",
                     static_cast<long long>(m_core.Fields().llCallLogNo));
    }
}
