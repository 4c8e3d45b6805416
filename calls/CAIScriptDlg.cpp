#include "CAIScriptDlg.h"

#include "CMessageBox.h"
#include "CWebWindow.h"
#include "FileDialogs.h"
#include "OwnWindowKeys.h"
#include "PrivateFiles.h"
#include "ai_script_text.h"
#include "daily_log.h"
#include "documents_folder.h"
#include "record_file_save.h"
#include "text_util.h"
#include "web_frame_caption.h"
#include "web_navigation.h"

#include <wx/filedlg.h>
#include <wx/stdpaths.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <utility>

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
        {"HTML_OnClickModify", false, {{"json", BridgeValueKind::Text, kAIScriptCorrectionsMaxBytes}}},
        {"HTML_OnClickSaveRecord", false, {{"index", BridgeValueKind::Index, 16, 0, 9999}}},
        {"HTML_OnScriptShown", false, {}},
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
    // The window ignores Enter and Escape (its page has them first), and
    // nothing of it reaches the main window.
    StopEventsAtEdge(*this);
    IgnoreEnterAndEscape(*this);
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
    m_chooseFile = [this](const std::string &folder, const std::string &name) {
        const long style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
        wxFileDialog dialog(this, FileDialogTitle({}, style), FileDialogFolder(folder), wxString::FromUTF8(name),
                            wxString::FromUTF8("텍스트 파일(*.txt)|*.txt"), style);
        if (dialog.ShowModal() != wxID_OK)
            return std::string();
        std::string path = dialog.GetPath().utf8_string();
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".txt") != 0)
            path += ".txt";
        return path;
    };
    m_chooseRecord = [this](const std::string &name) { return ChooseRecordFile(this, name); };
    m_ask = [this](const std::string &text) {
        return CMessageBox(this, text, kCaption, wxYES_NO | wxICON_QUESTION).ShowModal() == wxID_YES;
    };
    m_reveal = [](const std::string &path) { wxLaunchDefaultApplication(wxString::FromUTF8(fileutil::ParentFolder(path))); };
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
    m_title->SetLabelText(wxString::FromUTF8(fields.strTitle));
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
    m_bAwaitingTranscript = false;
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
        // The page shows the transcript first; its recording is fetched once
        // the transcript is on the screen (the windows merely repaint while
        // a recording is fetched). The page may say so before its call is
        // back. A page that cannot show it is not waited for.
        m_bHoldingRequests = true;
        m_bAwaitingTranscript = true;
        if (m_web->CallPageFunction("WI_AddScript", {m_core.ScriptJson()}) == 0 || !m_bAwaitingTranscript)
            return;
        m_bAwaitingTranscript = false;
    }
    SetRecordFileThenHeld();
}

void CAIScriptDlg::SetRecordFileThenHeld()
{
    SetRecordFile();
    // What the page asked meanwhile, in its order, now that the player has
    // its recording.
    m_bHoldingRequests = false;
    for (const BridgeRequest &held : std::exchange(m_heldRequests, {}))
        OnPageRequest(held);
}

void CAIScriptDlg::SetRecordFile()
{
    const std::string json =
        m_core.RecordFileJson([this](int64_t llCallLogNo, int nRecordingId) -> std::optional<AIScriptSoundSource> {
            const wxBusyCursor busyCursor;
            std::string b64 = RunWhilePainting(m_paintPace, [this, llCallLogNo, nRecordingId] {
                return m_core.Source().GetRecordFile(llCallLogNo, nRecordingId);
            });
            if (b64.empty())
                return std::nullopt;
            m_recordFile = CPageDataOffer(std::move(b64));
            return AIScriptSoundSource{m_recordFile.Address(), m_recordFile.Pieces()};
        });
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
    m_title->SetLabelText(wxString::FromUTF8(m_core.Fields().strTitle));
    ShowChosenPage();
}

void CAIScriptDlg::OnPageRequest(const BridgeRequest &request)
{
    const std::string &id = request.id;
    if (id == "HTML_OnScriptShown") {
        // Here rather than later from the loop: the page's requests come
        // once no page call is running, while a later call could come in
        // the middle of another page call's wait.
        if (m_bAwaitingTranscript) {
            m_bAwaitingTranscript = false;
            SetRecordFileThenHeld();
        }
        return;
    }
    // Until the recording is handed over, the page's clicks wait for it, as
    // they waited while the hand-over held the window's thread; the window
    // shows meanwhile.
    if (m_bHoldingRequests && id != "HTML_ShowDialog") {
        m_heldRequests.push_back(request);
        return;
    }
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
        SaveScript();
    } else if (id == "HTML_OnClickSaveRecord") {
        SaveRecord(std::stoi(request.values.at("index")));
    }
}

int CAIScriptDlg::UserLinePermission()
{
    return m_core.Source().RecordPermissionOf(GetDigitsOnly(m_core.Fields().strUserPhone));
}

void CAIScriptDlg::SaveScript()
{
    const AIScriptWindowFields &fields = m_core.Fields();
    const ScriptSaveRefusal refusal = CheckScriptSave(UserLinePermission(), m_core.GetRecordTextResult());
    if (!refusal.message.empty()) {
        Inform(refusal.message, refusal.bError ? wxICON_ERROR : wxICON_INFORMATION);
        return;
    }
    // While the dialog or a message is up, a close request would destroy
    // the window under this call.
    m_bSaving = true;
    const std::string folder = ScriptSaveFolder(m_core.Source().LastScriptFolder(), UserDocumentsFolder(),
                                                wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Desktop).utf8_string());
    const std::string path = m_chooseFile ? m_chooseFile(folder, ScriptSaveFileName(fields)) : std::string();
    if (path.empty()) {
        m_bSaving = false;
        return;
    }
    // Written beside the target and renamed over it, so an existing file is
    // never left half replaced.
    if (!fileutil::ReplaceFile(path, ScriptSaveFileBytes(fields, m_core.Script()))) {
        m_log.WriteF("CAIScriptDlg::SaveScript() 파일 저장 실패. path=%s", path.c_str());
        Inform("다운로드 중 오류가 발생하였습니다.(-1)", wxICON_ERROR);
        m_bSaving = false;
        return;
    }
    if (!m_core.Source().StoreLastScriptFolder(fileutil::ParentFolder(path)))
        m_log.WriteF("CAIScriptDlg::SaveScript() Script_LastSavePath 저장 실패.");
    m_log.WriteF("CAIScriptDlg::SaveScript() 저장 완료. lines=%d", static_cast<int>(m_core.Script().GetCount()));
    if (m_ask && m_ask("저장을 완료했습니다.\n저장된 폴더를 여시겠습니까?") && m_reveal)
        m_reveal(path);
    m_bSaving = false;
}

void CAIScriptDlg::SaveRecord(int nIndex)
{
    m_log.WriteF("CAIScriptDlg::SaveRecord() nIndex=%d", nIndex);
    // Only the recording the page plays is saved, from the window's own copy
    // of it; a second request while the save window is up is not taken.
    const CRecordLogTbData *shown = m_core.RecordToSave(nIndex);
    if (m_bSaving || shown == nullptr)
        return;
    if (UserLinePermission() < 2) {
        Inform("레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.", wxICON_INFORMATION);
        return;
    }
    const CRecordLogTbData record = *shown;
    const int64_t llCallLogNo = m_core.Fields().llCallLogNo;
    // While the dialog or a message is up, a close request would destroy
    // the window under this call.
    m_bSaving = true;
    const std::string path = m_chooseRecord ? m_chooseRecord(m_core.RecordSaveFileName(record)) : std::string();
    if (!path.empty()) {
        // Fetched, decoded and written off the window's thread, which keeps
        // the windows painted meanwhile.
        const wxBusyCursor busyCursor;
        const RecordItemOutcome out = RunWhilePainting(m_paintPace, [&] {
            return SaveRecordItemAs(std::to_string(llCallLogNo), record.m_nRecordingId, path,
                                    [&](const std::string &, int nRecordingId) {
                                        return m_core.Source().GetRecordFile(llCallLogNo, nRecordingId);
                                    });
        });
        if (out.failure != RecordFailure::None) {
            m_log.WriteF("CAIScriptDlg::SaveRecord() 실패: %s", out.strReason.c_str());
            Inform(RecordRetryMessage(out.failure), wxICON_ERROR);
        }
    }
    m_bSaving = false;
}
