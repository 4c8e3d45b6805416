// One notice window (dialog 299): an operator's notice page with a caption
// bar (the page's title) and a close box. Its page elements ask the main
// window to act; the window hands each checked request to its owner.
#pragma once

#include "block_notice_template.h"

#include <wx/frame.h>

#include <functional>
#include <string>

class CWebWindow;
struct BridgeRequest;

class CWebPopupDlg final : public wxFrame {
public:
    using RequestFn = std::function<void(CWebPopupDlg &, const BridgeRequest &)>;
    using LoadedFn = std::function<void(CWebPopupDlg &)>;

    // authority: the server host ("host[:port]") notices come from.
    CWebPopupDlg(wxWindow *parent, const CClientNotiPopup &notice, const std::string &authority, RequestFn onRequest,
                 LoadedFn onLoaded);

    // Loads the notice's page (the loaded flag clears until it has loaded).
    void Open(const std::string &url);
    bool IsLoaded() const { return m_bLoaded; }
    const std::string &NotiId() const { return m_strNotiId; }
    const std::string &Seq() const { return m_strSeq; }
    void SetSeq(const std::string &seq) { m_strSeq = seq; }
    int NoticeWidth() const { return m_nWidth; }
    int NoticeHeight() const { return m_nHeight; }
    CWebWindow &Web() const { return *m_web; }

private:
    std::string m_strNotiId;
    std::string m_strSeq;
    int m_nWidth;
    int m_nHeight;
    bool m_bLoaded = false;
    CWebWindow *m_web = nullptr;
    RequestFn m_onRequest;
    LoadedFn m_onLoaded;
};
