// The conversation window's attachment strip: three slots over the editor,
// filled from the file dialog, dropped files, a pasted picture or a failed
// message loaded again; each picture is sent as its prepared copy.
#include "CSmsChatDlg.h"

#include "ChatPicturePrep.h"
#include "FileDialogs.h"
#include "PastedPictureFile.h"
#include "Q_Edit.h"
#include "WindowEventsYield.h"
#include "chat_editor_rules.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <filesystem>

namespace {

// Takes pictures in through AttachFile, which turns away duplicates, has the copy prepared and
// stores source and copy as one entry of m_strip. Slot i shows entry i of the strip, and
// ShowAttachSlots copies the strip's count into m_nMmsFileCnt, which the send reads. A caller
// notes that count before a batch, attaches its files one by one and then calls FinishAttaching
// once. Removal redraws the slots and the layout itself. InitAttachmentLists must have run before
// any of this, since the others index m_slots directly.
constexpr int kSlotX[kChatMaxPictures] = {15, 140, 265};
constexpr int kSlotY = 416;
constexpr int kSlotWidth = 120;
constexpr int kSlotHeight = 17;
// The name ends at x = 105, where the 14 pixel remove mark begins; the mark ends at 119, just
// inside the 120 pixel slot.
constexpr int kNameWidth = 105;

} // namespace

void CSmsChatDlg::InitAttachmentLists()
{
    const wxBitmap remove = LoadSkinBitmap(kAttachRemoveSkin);
    for (int i = 0; i < kChatMaxPictures; ++i) {
        auto *slot = new wxPanel(this, IDC_ATTACH_SLOT1 + i, wxPoint(kSlotX[i], kSlotY), wxSize(kSlotWidth, kSlotHeight));
        // A slot holds one row at most: its ground is the one-row picture.
        slot->SetBackgroundStyle(wxBG_STYLE_PAINT);
        // wxPaintDC is made before the bitmap is tested because a paint handler must create one
        // even when it draws nothing.
        slot->Bind(wxEVT_PAINT, [slot](wxPaintEvent &) {
            wxPaintDC dc(slot);
            const wxBitmap tile = LoadSkinBitmap(IDB_ATTACH_ROWS_1);
            if (!tile.IsOk())
                return;
            for (int x = 0; x < slot->GetClientSize().x; x += tile.GetWidth())
                dc.DrawBitmap(tile, x, 0, true);
        });
        // The name has to stay the slot's first child: ShowAttachSlots fetches it with
        // GetChildren().front() and casts it without a check.
        auto *name = new wxStaticText(slot, wxID_ANY, wxEmptyString, wxPoint(2, 2), wxSize(kNameWidth - 2, 14),
                                      wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
        name->SetFont(SkinFont("돋움", 11, false));
        auto *mark = new wxStaticBitmap(slot, wxID_ANY, remove, wxPoint(kNameWidth, 2), wxSize(14, 12));
        mark->SetToolTip(wxString::FromUTF8("첨부 삭제"));
        const int nSlot = i;
        mark->Bind(wxEVT_LEFT_UP, [this, nSlot](wxMouseEvent &e) { OnAttachSlotClick(nSlot, e); });
        // Mouse events do not travel from a child to its parent, so the right click is bound on
        // the slot and on both children.
        for (wxWindow *w : {static_cast<wxWindow *>(slot), static_cast<wxWindow *>(name), static_cast<wxWindow *>(mark)})
            w->Bind(wxEVT_RIGHT_UP, [this, nSlot](wxMouseEvent &) { OnAttachSlotRightClick(nSlot); });
        slot->Hide();
        m_slots.push_back(slot);
    }
    // m_nMenuFileList counts from 1, so a value of 0 gives n = -1 and is ignored. The upper bound
    // is tested against the strip as it is when the command arrives.
    Bind(wxEVT_MENU, [this](wxCommandEvent &) {
        const int n = m_nMenuFileList - 1;
        if (n >= 0 && n < m_strip.Count())
            DeleteAttachment(m_strip.Items()[n].strSource, true);
    }, ID_MENU_DELETE_SELECTED_ATTACH);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { ClearAttachments(true); }, ID_MENU_DELETE_ALL_ATTACH);
}

// Brings the slots and m_nMmsFileCnt in line with m_strip; call it after each change of the strip,
// or the send works with an old count.
void CSmsChatDlg::ShowAttachSlots()
{
    for (int i = 0; i < kChatMaxPictures; ++i) {
        wxPanel *slot = m_slots[i];
        const bool filled = i < m_strip.Count();
        if (filled) {
            const ChatAttachment &item = m_strip.Items()[i];
            auto *name = static_cast<wxStaticText *>(slot->GetChildren().front());
            // SetLabelText shows an ampersand in a file name as it is, where SetLabel would take
            // it for a mnemonic mark.
            name->SetLabelText(wxString::FromUTF8(ChatFileName(item.strSource)));
            slot->SetToolTip(wxString::FromUTF8(item.strSource));
        }
        slot->Show(filled);
    }
    m_nMmsFileCnt = m_strip.Count();
}

// The editor gives up room for one row however many pictures there are, as the slots stand side by
// side.
void CSmsChatDlg::LayoutAttachments()
{
    const int n = m_strip.Count() > 0 ? 1 : 0;
    for (int i = 0; i < kChatMaxPictures; ++i)
        m_slots[i]->SetSize(kSlotX[i], kSlotY, kSlotWidth, kSlotHeight * (i < m_strip.Count() ? 1 : 0));
    // With no picture the editor runs from y = 421 to 498; with one or more it starts at 438 with
    // height 59 and ends at 497, leaving the row at 416 to 433 free.
    m_pMsgEdit->SetSize(15, 421 + 17 * n, 395, 77 - 18 * n);
    Refresh();
}

// Returns the path of the prepared copy, or an empty string after telling the user why there is
// none.
std::string CSmsChatDlg::CheckMmsFile(const std::string &strSource)
{
    // The host may be used on the main thread only, so the folder and the log are fetched here,
    // before the work leaves this thread.
    const std::string folder = m_host.ChatUserDataFolder();
    CDailyLog &log = Log();
    // A picture of up to 32767 x 32767 decodes for seconds: off the window's
    // thread, which keeps the windows painted meanwhile (and takes no input).
    const MmsPrepareResult result =
        RunWhilePainting(m_paintPace, [&] { return PrepareChatPicture(strSource, folder, log); });
    if (result.preparedPath.empty()) {
        ShowBox(MmsPrepareErrorText(result, PictureFileName(strSource)));
        return {};
    }
    return result.preparedPath;
}

// Returns 1 when the picture joined the strip and 0 when it did not. A full strip is refused
// without a box, so a caller that wants to tell the user tests IsFull first.
int CSmsChatDlg::AttachFile(const std::string &strSource)
{
    if (m_strip.IsAttached(strSource)) {
        ShowBox(ChatDuplicateBoxText(ChatFileName(strSource)));
        return 0;
    }
    if (m_strip.IsFull())
        return 0;
    // Preparing is the slow step and comes after the cheap tests, so a refused picture is never
    // decoded.
    const std::string prepared = CheckMmsFile(strSource);
    if (prepared.empty())
        return 0;
    m_strip.Add({strSource, prepared});
    ShowAttachSlots();
    return 1;
}

// nBefore is m_nMmsFileCnt from before the batch. Going from 0 to 2 pictures recounts the text and
// shows the notice once; going from 1 to 2 only renews the label and layout.
void CSmsChatDlg::FinishAttaching(int nBefore)
{
    if (m_nMmsFileCnt == 0)
        return;
    m_pKind->SetLabel("MMS");
    m_pKind->SetForegroundColour(wxColour(228, 44, 0));
    m_pKind->Refresh();
    LayoutAttachments();
    if (nBefore == 0) {
        RecountMessage();
        m_host.ChatShowUserMsg(ChatToMmsNoticeText(), 260, 150, 5000);
    }
}

// Passes on the strip's non-zero code, with nothing redrawn, when the entry is not removed.
// bDeleteFile concerns the prepared copy; the user's source file stays.
int CSmsChatDlg::DeleteAttachment(const std::string &strSource, bool bDeleteFile)
{
    ChatAttachment removed;
    const int nRet = m_strip.Remove(strSource, &removed);
    if (nRet != 0)
        return nRet;
    if (bDeleteFile) {
        // With an error code, a copy that is already gone or cannot be deleted does not throw.
        std::error_code ec;
        std::filesystem::remove(removed.strPrepared, ec);
    }
    ShowAttachSlots();
    LayoutAttachments();
    // Only the loss of the last picture ends the multimedia message, so only then is the text
    // counted anew.
    if (m_strip.Count() == 0)
        RecountMessage();
    return 0;
}

int CSmsChatDlg::ClearAttachments(bool bDeleteFiles)
{
    // With false the entries leave the strip but their prepared copies stay on disk, which is what
    // the send asks for.
    for (const ChatAttachment &item : m_strip.TakeAll()) {
        if (bDeleteFiles) {
            std::error_code ec;
            std::filesystem::remove(item.strPrepared, ec);
        }
    }
    ShowAttachSlots();
    LayoutAttachments();
    RecountMessage();
    return 0;
}

void CSmsChatDlg::OnBnClicked_btnAttachFile()
{
    if (m_strip.IsFull()) {
        ShowBox(ChatTooManyBoxText());
        return;
    }
    wxFileDialog dialog(this, wxString::FromUTF8("그림첨부"), FileDialogFolder(), wxEmptyString,
                        wxString::FromUTF8("이미지 파일(*.jpg, *.bmp, *.png, *.gif, *.tif)|*.jpg;*.JPG;*.jpeg;*.JPEG;"
                                           "*.bmp;*.BMP;*.png;*.PNG;*.gif;*.GIF;*.tif;*.TIF;*.tiff;*.TIFF"),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    wxBusyCursor wait;
    const int nBefore = m_nMmsFileCnt;
    for (const wxString &path : paths) {
        // Tested before each file, so the box comes only when a chosen file is left over: four
        // files for an empty strip attach three and then show it. A refused file uses no slot.
        if (m_strip.IsFull()) {
            ShowBox(ChatDialogOverflowBoxText());
            break;
        }
        AttachFile(path.utf8_string());
    }
    FinishAttaching(nBefore);
}

void CSmsChatDlg::AttachDroppedFiles(const std::vector<std::string> &paths)
{
    if (m_strip.IsFull()) {
        ShowBox(ChatTooManyBoxText());
        return;
    }
    const int nBefore = m_nMmsFileCnt;
    for (const std::string &path : paths) {
        if (m_strip.IsFull()) {
            ShowBox(ChatTooManyBoxText());
            break;
        }
        // Unlike the dialog, a drop has no file filter, so files of other kinds are passed over
        // here without a box.
        if (IsChatPictureFile(path))
            AttachFile(path);
    }
    FinishAttaching(nBefore);
}

void CSmsChatDlg::OnDropFiles(wxDropFilesEvent &event)
{
    std::vector<std::string> paths;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        paths.push_back(event.GetFiles()[i].utf8_string());
    AttachDroppedFiles(paths);
}

// Returns 0 when there is no bitmap to take, the strip is full or the folder fails. The locker
// holds the clipboard open until the method returns, on every path.
int CSmsChatDlg::HandleClipboardPaste()
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_BITMAP))
        return 0;
    if (m_strip.IsFull()) {
        ShowBox(ChatTooManyBoxText());
        return 0;
    }
    wxBitmapDataObject data;
    if (!wxTheClipboard->GetData(data) || !data.GetBitmap().IsOk())
        return 0;
    // The pasted picture becomes a source file here, apart from the "MMS" folder that receives the
    // prepared copies.
    const std::string folder = m_host.ChatUserDataFolder() + "/MMS_Paste";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log().WriteF("CSmsChatDlg::HandleClipboardPaste() MMS 폴더 생성 실패. userDataPath=%s", folder.c_str());
        ShowBox("사진 임시 저장 폴더 생성에 실패하였습니다.");
        return 0;
    }
    // The stamp is exact to the second, so two pastes within one second share it; the callback
    // lets the name builder see which paths are taken.
    const std::string path = ChatPasteFilePath(folder, wxDateTime::Now().Format("%Y%m%d%H%M%S").utf8_string(),
                                               [](const std::string &p) { return std::filesystem::exists(p); });
    // wxWidgets registers only the BMP handler by itself, and saving a JPEG needs its own.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();
    if (SavePictureAsJpeg(data.GetBitmap().ConvertToImage(), path)) {
        const int nBefore = m_nMmsFileCnt;
        AttachFile(path);
        FinishAttaching(nBefore);
    }
    return 1;
}

void CSmsChatDlg::OnAttachSlotClick(int nSlot, wxMouseEvent &)
{
    if (nSlot < m_strip.Count())
        DeleteAttachment(m_strip.Items()[nSlot].strSource, true);
}

void CSmsChatDlg::OnAttachSlotRightClick(int nSlot)
{
    // Stored before the menu opens, because the delete command reads it to learn which slot was
    // meant.
    m_nMenuFileList = nSlot + 1;
    if (nSlot >= m_strip.Count())
        return;
    wxMenu menu;
    menu.Append(ID_MENU_DELETE_SELECTED_ATTACH, wxString::FromUTF8("선택된 목록 삭제"));
    menu.Append(ID_MENU_DELETE_ALL_ATTACH, wxString::FromUTF8("전체 목록 삭제"));
    PopupMenu(&menu);
}
