// The recording download window: the items of a save, their states, the
// batch's progress in the title, sorting, retry of a failed row, and the
// close that pauses the batch and asks before it cancels. The batch runs on
// CRecordDownloadWorker; what it reports reaches this window on its own
// thread, and only while the window lives.
#pragma once

#include "IRecordingService.h"
#include "record_download_rows.h"
#include "record_download_worker.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBodyDrag;
class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

class CRecordDownloadDlg : public wxDialog {
public:
    // A box of this window (text, wx style) -> the button pressed.
    using AskFn = std::function<int(const std::string &text, long style)>;

    explicit CRecordDownloadDlg(wxWindow *parent, IRecordingService &svc);
    ~CRecordDownloadDlg() override;

    void AddDownloadItem(const std::string &strFileName, const std::string &strPeerPhone,
                         const std::string &strTitle, const std::string &strCallLogNo, int nRecordingId);
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    // The folder the files go to, ending in "/".
    std::string m_strTargetFolder;

    // Starts the batch and runs the window until it closes: wxID_OK, or
    // wxID_CANCEL when the worker could not start.
    int DoModal();

    // The pause between items (the service's pace) and the boxes; tests set
    // them before DoModal.
    void SetWorkerOptions(CRecordDownloadWorker::Options options) { m_options = options; }
    void SetAsk(AskFn ask) { m_ask = std::move(ask); }
    // Told on this window's thread once the batch ended (0) or was
    // cancelled (1).
    void SetOnBatchEnd(std::function<void(int)> fn) { m_onBatchEnd = std::move(fn); }

    // What the window shows, for its tests.
    std::string TitleText() const;
    std::string CellText(int nRow, int nColumn) const;
    // The image a cell shows (0 the retry mark), -1 for none.
    int CellImage(int nRow, int nColumn) const;
    bool IsDownloading() const { return m_bDownloading; }

    // The buttons and clicks, as the user's would.
    void OnBnClicked_btnExit();
    void OnBnClicked_btnOpenFolder();
    void ClickCell(int nRow, int nColumn);
    void ClickHeader(int nColumn);

private:
    struct Relay;
    class Sink;

    void InitList();
    void ShowRow(int nRow);
    void OnTitle(int nShown, int nTotal);
    void OnRowState(int nIndex, RecordRowState state);
    void OnFinished(int nResult);
    bool Close(bool bOpenFolder);
    void RecordList_Download(int nItem, int nRow);
    void OnListClick(wxMouseEvent &event);
    void OnPaint(wxPaintEvent &event);

    IRecordingService &m_svc;
    std::vector<RecordDownloadItem> m_items;
    std::unique_ptr<CRecordDownloadRows> m_rows;
    std::unique_ptr<CRecordDownloadWorker> m_pWorker;
    std::shared_ptr<Relay> m_relay;
    CRecordDownloadWorker::Options m_options;
    AskFn m_ask;
    std::function<void(int)> m_onBatchEnd;
    bool m_bDownloading = false;
    bool m_bAsking = false;
    wxStaticText *m_pTitle = nullptr;
    wxListCtrl *m_listCtrl = nullptr;
    // Owned by the list: the retry mark (image 0, bitmap 692).
    wxImageList *m_pImageList = nullptr;
    // Bitmap 689: the frame and the white ground of the list and buttons.
    wxBitmap m_background;
    std::unique_ptr<CBodyDrag> m_drag;
};
