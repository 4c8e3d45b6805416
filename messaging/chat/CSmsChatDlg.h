// The conversation window: the messages exchanged with one number as a
// chat page, and an editor to answer that number, with up to three
// pictures, a search over the conversation and a refresh. The main window
// owns the only one and reuses it for every conversation; the service's
// events reach its page while it shows that number and no search result.
//
// Definitions: CSmsChatDlg.cpp (layout, editor, search, keys, moving),
// CSmsChatDlg_Send.cpp (checks, sending, loading a failed message again),
// CSmsChatDlg_Attach.cpp (the attachment strip), ChatToolOpeners.cpp (the
// tool windows).
#pragma once

#include "CMouseCapture.h"
#include "CSmsChatSearchListDlg.h"
#include "ISmsChatHost.h"
#include "WindowEventsYield.h"
#include "chat_attachments.h"
#include "local_picture_save.h"
#include "message_edit_target.h"
#include "sms_records.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEmoticonDlg;
class CHoverButton;
class CMyLmsMsgDlg;
class CSmsChatHtmlView;
class CSmsPreviewDlg;
class CSmsSpecialCharDlg;
class Q_Edit;
class wxDropFilesEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

class CSmsChatDlg final : public wxDialog {
public:
    // Control ids the window's parts keep.
    enum : int {
        IDC_SEARCH_TEXT = 1009,
        IDC_SEARCH = 1004,
        IDC_TITLE = 1025,
        IDC_MSG_EDIT = 1079,
        IDC_SEND = 1085,
        IDC_PREVIEW = 1087,
        IDC_SPECIAL_CHAR = 1088,
        IDC_EMOTICON = 1089,
        IDC_COUNTER = 1090,
        IDC_MYLMSMSG = 1093,
        IDC_ATTACH = 1094,
        IDC_KIND = 1096,
        IDC_CLOSE = 1123,
        IDC_REFRESH = 1268,
        IDC_ATTACH_SLOT1 = 1291,
        ID_MENU_DELETE_SELECTED_ATTACH = 32869,
        ID_MENU_DELETE_ALL_ATTACH = 32870,
    };

    // Created hidden; parent is the main window, host outlives the window.
    CSmsChatDlg(wxWindow *parent, ISmsChatHost &host);
    ~CSmsChatDlg() override;

    // ---- opening a conversation ----
    // The reuse for another conversation: peer emptied, page view gone,
    // rows emptied, hidden. Editor, pictures and tool windows stay.
    void ResetForReuse();
    void SetChatTitle();
    // A new page view that opens at that message (0: the newest).
    void SetChat(int64_t llSmsLogNo);

    // ---- what others call ----
    void SetSmsMsg(const std::string &text);
    void LoadResendMessage(const std::string &strId);
    void OnBnClicked_btnSearch();
    void OnBnClicked_btnRefresh();
    void OnBnClicked_btnSmsSend();
    void OnBnClicked_btnClose();
    // The page added rows: the window and the page show.
    void OnPageRowsAdded();
    // The pictures of a message of the page, from the service.
    void ReadMmsPictures(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list);
    // "PC에 저장" of a picture of the page.
    void SavePicture(const std::string &strPath);
    void SetPictureFileChooser(PictureFileChooser choose) { m_choosePicture = std::move(choose); }
    CDailyLog &Log() { return m_host.ChatLog(); }

    // ---- editor ----
    int RecountMessage(int *pnBytes = nullptr);
    int LimitMessageText();
    std::string EditorText() const;
    std::string KindText() const;
    std::string CounterText() const;

    // ---- attachment strip ----
    int AttachFile(const std::string &strSource);
    int DeleteAttachment(const std::string &strSource, bool bDeleteFile);
    int ClearAttachments(bool bDeleteFiles);
    std::vector<std::string> GetAttachmentPaths() const { return m_strip.PreparedPaths(); }
    const CChatAttachmentStrip &Strip() const { return m_strip; }
    void LayoutAttachments();
    int HandleClipboardPaste();
    void AttachDroppedFiles(const std::vector<std::string> &paths);

    std::string m_strPeerName;
    std::string m_strPeerPhone;  // dashed
    std::string m_strUserPhone;  // empty: every line
    int m_bSearchMode = 0;
    int m_bProgramExit = 0;
    std::unique_ptr<CSmsLogTbDataList> m_pSmsLogList;
    CSmsChatHtmlView *m_pHtmlView = nullptr;
    int m_nMmsFileCnt = 0;
    int m_nMenuFileList = 0;
    std::string m_strMsgType;

private:
    void CreateControls();
    void OnPaint(wxPaintEvent &event);
    void OnButton(wxCommandEvent &event);
    void OnCharHook(wxKeyEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnSearchFocus(bool gained);
    void OnDropFiles(wxDropFilesEvent &event);
    void ReleaseView();
    // Rows of the conversation again from the database, shown from the
    // newest; the number of rows found.
    int ReloadRows(const std::string &strUserPhone, const std::string &strSearch);
    void SetEditorText(const std::string &text);
    void ShowBox(const std::string &text, bool bExclamation = false);

    // ---- sending (CSmsChatDlg_Send.cpp) ----
    struct SendInput;
    bool CheckLmsValidate(SendInput &input);
    void CloseToolWindowsAfterSend();

    // ---- attachment strip (CSmsChatDlg_Attach.cpp) ----
    void InitAttachmentLists();
    void ShowAttachSlots();
    void FinishAttaching(int nBefore);
    void OnBnClicked_btnAttachFile();
    void OnAttachSlotClick(int nSlot, wxMouseEvent &event);
    void OnAttachSlotRightClick(int nSlot);
    std::string CheckMmsFile(const std::string &strSource);

    // ---- tool windows (ChatToolOpeners.cpp) ----
    void OnBnClicked_btnPreview();
    void OnBnClicked_btnSpecialChar();
    void OnBnClicked_btnEmoticon();
    void OnBnClicked_btnMyLmsMsg();
    void SearchList_AddKeyword(const std::string &text);
    void SearchList_Show();
    void SearchList_Hide();
    void CloseToolWindows();
    // The drop-down and the activation rule around it, made with the window.
    void InitToolWindows();
    void OnActivateForSearchList(bool bActive);
    // The saved-messages window belongs to the main window; it goes with
    // this one.
    void DestroyToolWindows();

    // The editor as the tool windows see it.
    class CEditTarget final : public IMessageEditTarget {
    public:
        explicit CEditTarget(CSmsChatDlg &dlg) : m_dlg(dlg) {}
        void InsertAtCaret(const std::string &text) override;
        void ReplaceText(const std::string &text) override;

    private:
        CSmsChatDlg &m_dlg;
    };
    class CKeywordOwner final : public ISearchKeywordOwner {
    public:
        explicit CKeywordOwner(CSmsChatDlg &dlg) : m_dlg(dlg) {}
        void SearchKeyword(const std::string &strWord) override;

    private:
        CSmsChatDlg &m_dlg;
    };

    ISmsChatHost &m_host;
    // Bitmap 769, the window's face.
    wxBitmap m_background;
    PictureFileChooser m_choosePicture;
    CChatAttachmentStrip m_strip;
    // Keeps the windows painted while a picture is prepared.
    CPaintPace m_paintPace;
    CEditTarget m_editTarget{*this};
    CKeywordOwner m_keywordOwner{*this};
    // Set once the close button was pressed: the window only waits to go.
    bool m_bClosed = false;
    int m_bOpeningSearchList = 0;
    int m_bSearchListShownOnDeactivate = 0;
    CSmsChatSearchListDlg *m_pSearchListDlg = nullptr;
    CSmsPreviewDlg *m_pSmsPreviewDlg = nullptr;
    CSmsSpecialCharDlg *m_pSmsSpecialCharDlg = nullptr;
    CEmoticonDlg *m_pEmoticonDlg = nullptr;
    wxWeakRef<CMyLmsMsgDlg> m_pMyLmsMsgDlg;
    wxStaticText *m_pTitle = nullptr;
    wxTextCtrl *m_pSearch = nullptr;
    wxStaticText *m_pKind = nullptr;
    wxStaticText *m_pCounter = nullptr;
    Q_Edit *m_pMsgEdit = nullptr;
    CHoverButton *m_pBtnSend = nullptr;
    std::vector<wxPanel *> m_slots;
    bool m_bShowingCue = true;
    bool m_bMoving = false;
    wxPoint m_ptDragOffset;
    // Held while the body moves the window.
    CMouseCapture m_capture{this, [this] { m_bMoving = false; }};
};
