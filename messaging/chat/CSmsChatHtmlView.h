// The conversation page's view: our page in a web window, fed with rows as
// JSON through the page functions AddMessage, DelMessageAll and
// RefreshMessageResult. The page asks for more rows at its top and bottom,
// tells when it has added rows and asks to load a failed message for
// sending again; nothing else of the page reaches the program.
#pragma once

#include "chat_feed.h"

#include <wx/panel.h>

#include <cstdint>
#include <string>

class CSmsChatDlg;
class CWebWindow;
struct BridgeRequest;

class CSmsChatHtmlView final : public wxPanel {
public:
    // The page's address under our scheme.
    static std::string PageUrl();

    // pParentWnd owns the rows the view shows (m_pSmsLogList) and outlives
    // the view. llStartSmsLogNo 0 opens at the newest message.
    CSmsChatHtmlView(CSmsChatDlg *pParentWnd, int64_t llStartSmsLogNo);

    // Loads the page; the first page of rows follows when it has loaded.
    void OnInitialUpdate();
    void SetMessage(int64_t llStartSmsLogNo);
    void AddMessageRow(const CSmsLogTbData &rec, int nScroll);
    void AddRecvMessage(const CSmsLogTbData &rec);
    void RefreshMessageResult(int64_t llSmsLogNo, int nResult);
    void DelMessageAll();

    // The view goes once no page script of it runs (the page may be inside
    // one of our calls).
    void Release();

    int64_t StartSmsLogNo() const { return m_llStartSmsLogNo; }
    const CSmsChatFeed &Feed() const { return m_feed; }
    CWebWindow &Web() const { return *m_web; }

private:
    void OnDocumentComplete(const std::string &url);
    void OnPageRequest(const BridgeRequest &request);
    int Call(const ChatPageCall &call);

    int64_t m_llStartSmsLogNo;
    CSmsChatDlg *m_pParentWnd;
    CWebWindow *m_web = nullptr;
    CSmsChatFeed m_feed;
    bool m_bReleased = false;
    bool m_bFilled = false;
};
