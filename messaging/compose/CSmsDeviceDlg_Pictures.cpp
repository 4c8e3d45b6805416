// The compose panel's pictures: attaching from the dialog, a drop, the
// clipboard or another window; the list and its deletions.
#include "CSmsDeviceDlg.h"

#include "FileDialogs.h"
#include "PastedPictureFile.h"
#include "WindowEventsYield.h"

#include "daily_log.h"
#include "mms_picture.h"
#include "mms_picture_codec.h"

#include <wx/busyinfo.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Keeps m_attachments as the one record of the attached pictures: each entry pairs the source
// path, used to find duplicates and name the row, with the prepared path, which is handed to the
// send. The dialog, drop, paste and AttachFiles note whether the list was empty, run AttachFile
// for the paths, then call AfterAttach once to switch the panel to MMS. Each change to the vector
// is followed by RefillAttachList, so row i shows entry i. The click and menu handlers rely on
// that match when they turn a row into a picture.
constexpr int ID_MENU_ATTACH_DELETE_SELECTED = 32869;
constexpr int ID_MENU_ATTACH_DELETE_ALL = 32870;

// The size test comes first because this form of std::equal reads as many bytes from b as a holds.
// "A.JPG" and "a.jpg" match, "a.jpg" and "a.jpeg" already differ in length. The casts matter for
// UTF-8 names: a negative char passed to std::tolower is undefined.
bool SamePathIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void RemoveFile(const std::string &path)
{
    // With an error_code, remove reports a missing or locked file without throwing. The result is
    // dropped, so the entry leaves the list even when its file stays.
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace

int CSmsDeviceDlg::AttachmentCount() const
{
    return static_cast<int>(m_attachments.size());
}

// Hands out the prepared paths in list order, as the MMS send needs them, not the paths the user
// chose.
std::vector<std::string> CSmsDeviceDlg::GetAttachmentPaths() const
{
    std::vector<std::string> paths;
    for (const Attachment &a : m_attachments)
        paths.push_back(a.prepared);
    return paths;
}

// Rebuilds every row from the vector, which also drops the list's selection. A caller that still
// needs the selected rows must read them first.
void CSmsDeviceDlg::RefillAttachList()
{
    // The rows are 17 pixels each: the mark must not make them taller.
    SetRowMarkImages(*m_pAttachList);
    m_pAttachList->Freeze();
    m_pAttachList->DeleteAllItems();
    for (size_t i = 0; i < m_attachments.size(); ++i) {
        // The -1 leaves column 0 without a picture. The mark is image 0 in column 2, the same
        // column OnAttachListClick tests.
        const long row = m_pAttachList->InsertItem(static_cast<long>(i), wxString(), -1);
        m_pAttachList->SetItem(row, 1, wxString::FromUTF8(PictureFileName(m_attachments[i].source)));
        // Its remove mark: a click on it deletes the row's picture.
        m_pAttachList->SetItem(row, 2, wxString(), 0);
    }
    m_pAttachList->Thaw();
    LayoutControls();
}

// Adds one picture, or shows a box and leaves the list as it was. The picture limit is not tested
// here, so a caller that wants it kept must check AttachmentCount() before each call.
void CSmsDeviceDlg::AttachFile(const std::string &strSourcePath)
{
    // Compared by source path, so choosing the same original twice is refused before any time goes
    // into preparing it.
    for (const Attachment &a : m_attachments)
        if (SamePathIgnoringCase(a.source, strSourcePath)) {
            m_host->SmsDevice_ShowBox(MmsAlreadyAttachedText(PictureFileName(strSourcePath)));
            return;
        }
    // The folder and the log are fetched before the work leaves the window's thread, so the lambda
    // does not call the host. It captures by reference, so these locals must outlive the run.
    const std::string folder = m_host->SmsDevice_MmsFolder();
    CDailyLog &log = m_host->SmsDevice_Log();
    // A picture of up to 32767 x 32767 decodes for seconds: off the window's
    // thread, which keeps the windows painted meanwhile (and takes no input).
    const MmsPrepareResult result = RunWhilePainting(m_paintPace, [&] {
        MmsPictureCodec codec(folder);
        return MmsPicturePreparer(codec, folder, &log).Prepare(strSourcePath);
    });
    if (result.preparedPath.empty()) {
        m_host->SmsDevice_ShowBox(MmsPrepareErrorText(result, PictureFileName(strSourcePath)));
        return;
    }
    m_attachments.push_back({strSourcePath, result.preparedPath});
    RefillAttachList();
}

// Runs once per batch, after the last AttachFile. When each file of the batch was refused and
// nothing was attached before, the panel keeps its text kind.
void CSmsDeviceDlg::AfterAttach(bool bWasEmpty)
{
    if (m_attachments.empty())
        return;
    m_pKind->SetLabel("MMS");
    m_pKind->SetForegroundColour(wxColour(228, 44, 0));
    LayoutControls();
    // The recount and the notice belong to the change from no pictures to some: two files added to
    // an empty list bring one notice, a third added later brings none.
    if (bWasEmpty) {
        int nMsg = 0, nSig = 0;
        RecountMessage(nMsg, nSig);
        m_host->SmsDevice_ShowUserMsg(kMmsSwitchNotice, kMmsSwitchNoticeWidth, kMmsSwitchNoticeHeight,
                                      kMmsSwitchNoticeMs);
    }
}

void CSmsDeviceDlg::AttachFiles(const std::vector<std::string> &paths)
{
    // Must be read before the loop, since AttachFile grows the list and AfterAttach could no
    // longer tell a first picture from a later one.
    const bool wasEmpty = m_attachments.empty();
    wxBusyCursor wait;
    for (const std::string &path : paths)
        AttachFile(path);
    AfterAttach(wasEmpty);
}

void CSmsDeviceDlg::OnBnClicked_btnAttachFile()
{
    if (AttachmentCount() >= kMmsMaxPictures) {
        m_host->SmsDevice_ShowBox(kMmsCountFullText);
        return;
    }
    const long style = wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(this, FileDialogTitle({}, style), FileDialogFolder(), "*.jpg;*.jpeg",
                        wxString::FromUTF8(kMmsFileFilter), style);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    const bool wasEmpty = m_attachments.empty();
    wxBusyCursor wait;
    for (const wxString &path : chosen) {
        // Tested again for each file, as one selection can pass the limit. Were the limit 3 with 2
        // attached, choosing 4 files would attach the first and stop at the second; a file that
        // failed to prepare takes no place.
        if (AttachmentCount() >= kMmsMaxPictures) {
            m_host->SmsDevice_ShowBox(kMmsDialogCountText);
            break;
        }
        AttachFile(path.utf8_string());
    }
    AfterAttach(wasEmpty);
}

void CSmsDeviceDlg::DropFiles(const std::vector<std::string> &paths)
{
    if (m_bReserveEditMode)
        return;  // a reservation carries no pictures
    if (AttachmentCount() >= kMmsMaxPictures) {
        m_host->SmsDevice_ShowBox(kMmsCountFullText);
        return;
    }
    const bool wasEmpty = m_attachments.empty();
    for (const std::string &path : paths) {
        // The limit is tested before the extension, so once the list is full the next path ends
        // the loop with the box, picture or not. Below the limit, a file with another extension is
        // skipped without a message.
        if (AttachmentCount() >= kMmsMaxPictures) {
            m_host->SmsDevice_ShowBox(kMmsCountFullText);
            break;
        }
        if (IsAcceptedPictureExtension(path))
            AttachFile(path);
    }
    AfterAttach(wasEmpty);
}

// Saves the clipboard's bitmap as a JPEG and attaches that file like one from disk. Returns false
// when there is no bitmap or it could not be saved, and true once AttachFile has run, even if that
// refused the picture.
bool CSmsDeviceDlg::HandleClipboardPaste()
{
    wxClipboardLocker locker;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_BITMAP))
        return false;
    if (AttachmentCount() >= kMmsMaxPictures) {
        m_host->SmsDevice_ShowBox(kMmsCountFullText);
        return false;
    }
    wxBitmapDataObject data;
    if (!wxTheClipboard->GetData(data) || !data.GetBitmap().IsOk())
        return false;
    const std::string folder = m_host->SmsDevice_MmsPasteFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false for a folder that already exists, so the folder itself
    // is tested instead of that result.
    if (!std::filesystem::is_directory(folder, ec)) {
        WriteLog("CSmsDeviceDlg::HandleClipboardPaste() MMS 폴더 생성 실패. userDataPath=%s", folder.c_str());
        m_host->SmsDevice_ShowBox(kMmsFolderFailedText);
        return false;
    }
    // Either failure ends here with the same box: no free name for the time stamp, or a JPEG that
    // could not be written.
    const std::optional<std::string> path = FreePictureName(folder, MmsTimeStamp(std::chrono::system_clock::now()), -1);
    if (!path || !SavePictureAsJpeg(data.GetBitmap().ConvertToImage(), *path)) {
        m_host->SmsDevice_ShowBox(kMmsFolderFailedText);
        return false;
    }
    const bool wasEmpty = m_attachments.empty();
    AttachFile(*path);
    AfterAttach(wasEmpty);
    return true;
}

int CSmsDeviceDlg::DeleteAttachment(const std::string &strSourcePath, bool bDeleteFile)
{
    if (m_attachments.empty())
        return 0;
    auto it = std::find_if(m_attachments.begin(), m_attachments.end(),
                           [&](const Attachment &a) { return SamePathIgnoringCase(a.source, strSourcePath); });
    if (it == m_attachments.end())
        it = m_attachments.begin();
    // The file goes before the entry, because erase destroys the string that holds its path.
    if (bDeleteFile)
        RemoveFile(it->prepared);
    // A click passes a source string that lives inside this vector, so strSourcePath must not be
    // read after the erase.
    m_attachments.erase(it);
    RefillAttachList();
    // The counterpart of AfterAttach: the message is recounted when the last picture goes, not on
    // deletions that leave others.
    if (m_attachments.empty()) {
        int nMsg = 0, nSig = 0;
        RecountMessage(nMsg, nSig);
    }
    return 0;
}

// With false the prepared files stay on disk, as after a successful MMS send; the menu and the
// reservation edit pass true. The files are removed first because clear() loses their paths.
int CSmsDeviceDlg::ClearAttachments(bool bDeleteFiles)
{
    if (bDeleteFiles)
        for (const Attachment &a : m_attachments)
            RemoveFile(a.prepared);
    m_attachments.clear();
    RefillAttachList();
    int nMsg = 0, nSig = 0;
    RecountMessage(nMsg, nSig);
    return 0;
}

void CSmsDeviceDlg::OnAttachListClick(wxMouseEvent &event)
{
    int flags = 0;
    const long row = m_pAttachList->HitTest(event.GetPosition(), flags);
    // A click on the mark is used up here, since its row is gone afterwards. Other clicks are
    // skipped on so that the list can still select the row.
    if (row != wxNOT_FOUND && ListColumnAt(*m_pAttachList, event.GetPosition().x) == 2) {
        DeleteAttachment(m_attachments.at(static_cast<size_t>(row)).source, true);
        return;
    }
    event.Skip();
}

void CSmsDeviceDlg::OnAttachListMenu(wxListEvent &)
{
    wxMenu menu;
    menu.Append(ID_MENU_ATTACH_DELETE_SELECTED, wxString::FromUTF8("선택된 목록 삭제"));
    menu.Append(ID_MENU_ATTACH_DELETE_ALL, wxString::FromUTF8("전체 목록 삭제"));
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == ID_MENU_ATTACH_DELETE_ALL) {
        ClearAttachments(true);
    } else if (chosen == ID_MENU_ATTACH_DELETE_SELECTED) {
        // The sources are copied before anything is deleted, since each deletion rebuilds the
        // list. With rows 0 and 2 selected, removing row 0 turns old row 2 into row 1 and clears
        // the selection, while its path still finds it.
        std::vector<std::string> sources;
        for (long i = m_pAttachList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
             i = m_pAttachList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            sources.push_back(m_attachments.at(static_cast<size_t>(i)).source);
        for (const std::string &source : sources)
            DeleteAttachment(source, true);
    }
}
