// One notice window (dialog 299): an operator's notice page with a caption
// bar (the page's title) and a close box. Its page elements ask the main
// window to act; the window hands each checked request to its owner. A page
// that cannot be loaded (no answer, an address the window may not show) is
// replaced by a short text of the program's own and a close button, under a
// caption of its own: the window never stands blank, and it can always be
// closed, also where the desktop draws no caption bar.
#pragma once

#include "block_notice_template.h"

#include <wx/frame.h>

#include <functional>
#include <string>

class CWebWindow;
class wxPanel;
struct BridgeRequest;

class CWebPopupDlg final : public wxFrame {
public:
    using RequestFn = std::function<void(CWebPopupDlg &, const BridgeRequest &)>;
    using LoadedFn = std::function<void(CWebPopupDlg &)>;

    // The close button of the text shown for a page that could not be loaded.
    static constexpr int IDC_BTN_LOAD_FAILED_CLOSE = 1001;

    // authority: the server host ("host[:port]") notices come from.
    CWebPopupDlg(wxWindow *parent, const CClientNotiPopup &notice, const std::string &authority, RequestFn onRequest,
                 LoadedFn onLoaded);

    // Loads the notice's page (the loaded flag clears until it has loaded,
    // or until its failure is shown).
    void Open(const std::string &url);
    bool IsLoaded() const { return m_bLoaded; }
    // The page could not be loaded: the window shows the failure text.
    bool LoadFailed() const { return m_bLoadFailed; }
    const std::string &Url() const { return m_strUrl; }
    const std::string &NotiId() const { return m_strNotiId; }
    const std::string &Seq() const { return m_strSeq; }
    void SetSeq(const std::string &seq) { m_strSeq = seq; }
    int NoticeWidth() const { return m_nWidth; }
    int NoticeHeight() const { return m_nHeight; }
    CWebWindow &Web() const { return *m_web; }

private:
    void OnPageLoaded();
    void ShowLoadFailure();
    // The close box's road: the page's OK with nothing to suppress.
    void CloseAsOk();

    std::string m_strNotiId;
    std::string m_strSeq;
    std::string m_strUrl;
    int m_nWidth;
    int m_nHeight;
    bool m_bLoaded = false;
    bool m_bLoadFailed = false;
    CWebWindow *m_web = nullptr;
    wxPanel *m_failurePanel = nullptr;
    RequestFn m_onRequest;
    LoadedFn m_onLoaded;
};
