// The message compose panel of the device area (dialog 136): the message,
// its kind and counter, the signature list, the recipients, the pictures,
// the send, the reserved send and the reservation edit. The decisions live
// in halvick_messaging_logic; this panel lays the controls out and wires them.
#pragma once

#include "CMainAreaPage.h"
#include "WindowEventsYield.h"
#include "ISmsDeviceHost.h"
#include "message_edit_target.h"
#include "pending_send_results.h"
#include "recipient_rows.h"
#include "sms_text_rules.h"

#include <wx/bitmap.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CHoverButton;
class CRecentCalleeBox;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

inline constexpr int IDC_EDIT_SMS_MSG = 1079;
inline constexpr int IDC_COMBO_SMS_TAIL = 1080;
inline constexpr int IDC_COMBO_CALLEE = 1081;
inline constexpr int IDC_BTN_ADD_CALLEE = 1082;
inline constexpr int IDC_LIST_CALLEE = 1083;
inline constexpr int IDC_BTN_SMS_SEND = 1085;
inline constexpr int IDC_BTN_SMS_RESERVE = 1086;
inline constexpr int IDC_BTN_SMS_PREVIEW = 1087;
inline constexpr int IDC_BTN_SPECIAL_CHAR = 1088;
inline constexpr int IDC_BTN_EMOTICON = 1089;
inline constexpr int IDC_EDIT_SMS_COUNT = 1090;
inline constexpr int IDC_EDIT_SMS_STATUS = 1091;
inline constexpr int IDC_EDIT_REPLY_PHONE = 1092;
inline constexpr int IDC_BTN_MY_LMS_MSG = 1093;
inline constexpr int IDC_BTN_ATTACH_FILE = 1094;
inline constexpr int IDC_BTN_CLEAR_CALLEE = 1095;
inline constexpr int IDC_EDIT_SMS_TYPE = 1096;
inline constexpr int IDC_LIST_ATTACH = 1097;
inline constexpr int IDC_BTN_RESERVE_EDIT = 1296;
inline constexpr int IDC_BTN_RESERVE_EDIT_CANCEL = 1298;

class CEmoticonDlg;
class CMyLmsMsgDlg;
class CSmsPreviewDlg;
class CSmsSpecialCharDlg;
class CSmsDeviceDlg final : public CMainAreaPage {
public:
    // Runs the reservation window: (joined text, recipients, kept time) ->
    // the chosen "%4d%02d%02d%02d%02d", or nullopt when it was cancelled.
    using ReserveTimeRunner =
        std::function<std::optional<std::string>(const std::string &, int, const std::string &)>;

    CSmsDeviceDlg(wxWindow *parent, std::unique_ptr<ISmsDeviceHost> host);
    ~CSmsDeviceDlg() override;

    void InitData() override;
    void HideAllPopups() override { CloseChildWindows(); }

    // The message.
    void SetSmsMsg(const std::string &text);
    std::string GetSmsMsg() const;
    // Puts a text at the caret (symbols, emoticons), then applies the limit.
    void InsertTextAtCaret(const std::string &text);
    int RecountMessage(int &nMsgBytes, int &nSignatureBytes);
    int LimitMessageText();
    std::string BuildSendText() const;

    // Recipients.
    int AddRecipient(const CAddressbookTree_Item_Data &item, bool bDupCheck);
    int AddRecipients(const std::vector<CAddressbookTree_Item_Data> &items);
    int DeleteRecipient(const CAddressbookTree_Item_Data &item, int nIndex);
    int DeleteRecipientAt(int nIndex);
    int ClearRecipients();
    const CRecipientRows &Recipients() const { return m_recipients; }
    void SmsReuseCalleeList_Init();
    void SmsReuseCallee_Add(const std::vector<std::string> &numbers);
    void SmsReuseCallee_Remove(const std::string &strNumber);
    // The numbers the recent-recipients box shows, newest first.
    const std::vector<std::string> &RecentShown() const { return m_recentShown; }
    // The "+" button and Enter in the recipient box.
    void OnBnClicked_btnAddCallee();
    void SetTypedRecipient(const std::string &text);

    // Pictures.
    void AttachFile(const std::string &strSourcePath);
    void AttachFiles(const std::vector<std::string> &paths);
    int ClearAttachments(bool bDeleteFiles);
    int DeleteAttachment(const std::string &strSourcePath, bool bDeleteFile);
    std::vector<std::string> GetAttachmentPaths() const;
    int AttachmentCount() const;
    bool HandleClipboardPaste();
    // Files dropped on the panel or the message edit.
    void DropFiles(const std::vector<std::string> &paths);

    // Sending.
    bool ValidateSend(std::string &strSendText, std::vector<std::string> &listNumbers, std::string &strCallerPhone,
                      std::string &strReplyPhone);
    void OnBnClicked_btnSend();
    void OnBnClicked_btnReserveSend();
    void OnBnClicked_btnReserveEdit();
    void BeginReserveEditMode(int nReserveSmsType, const std::set<int64_t> &numbers,
                              const std::string &strReserveDateTime);
    void EndReserveEditMode();
    bool IsReserveEditMode() const { return m_bReserveEditMode; }
    void SmsTailMsgList_Init();
    void ReplyPhone_Init();
    std::string GetReplyPhoneText() const;
    // Timer 10: the failed messages of the sends since the last fetch.
    void OnTimer_SmsLogAfterSend();
    bool IsSendTimerRunning() const { return m_sendTimer.IsRunning(); }
    int SendTimerPeriodMs() const { return m_sendTimer.GetInterval(); }
    int PendingSentCount() const { return m_pending.Pending(); }
    // Tests and the embedding window replace the modal reservation window.
    void SetReserveTimeRunner(ReserveTimeRunner runner) { m_runReserveTime = std::move(runner); }

    // Signature list.
    void SelectSignature(int nIndex);
    int SignatureCount() const;

    // The tool windows (previews, symbols, emoticons, saved messages).
    void OnBnClicked_btnPreview();
    void OnBnClicked_btnSpecialChar();
    void OnBnClicked_btnEmoticon();
    void OnBnClicked_btnMyLmsMsg();
    void CloseChildWindows();

    std::string KindText() const;
    std::string CounterText() const;
    std::string StatusText() const;

private:
    void CreateControls();
    void LayoutControls();
    void OnPaint(wxPaintEvent &event);
    void OnCharHook(wxKeyEvent &event);
    void OnRecipientListClick(wxMouseEvent &event);
    void OnRecentDeleteMark(int nRow);
    void OnRecipientListMenu(wxListEvent &event);
    void OnAttachListClick(wxMouseEvent &event);
    // The toolkit's list insets a cell's picture and clips it short of the
    // cell's right end: the lists' mark columns are this much wider (and the
    // text columns this much narrower) so that the mark shows whole.
    static constexpr int kListImageIndent = 8;
    // The column of a list under x in its rows window: the toolkit's hit
    // test names none, and the lists never scroll sideways.
    static int ListColumnAt(const wxListCtrl &list, int x);
    // The row's remove mark of both lists, made once per list.
    static void SetRowMarkImages(wxListCtrl &list);
    void OnAttachListErase(wxEraseEvent &event);
    void OnAttachListMenu(wxListEvent &event);
    void OnBnClicked_btnAttachFile();
    void OnSignatureDropdown();
    void OnSignatureCloseup();
    void OnSignatureSelchange();
    void RefillRecipientList();
    void RefillAttachList();
    void AfterAttach(bool bWasEmpty);
    // A reservation carries no pictures; otherwise as ValidateSend.
    bool ValidateReserve(std::string &strSendText, std::vector<std::string> &listNumbers, std::string &strCallerPhone,
                         std::string &strReplyPhone);
    void EnableInputs(bool bEnable);
    void AfterSuccessfulSend();
    void AfterSend(int nSentCount, const std::vector<std::string> &numbers, bool bReserved);
    void ResetSignaturePrompt();
    int SignatureIndex() const;
    std::string SignatureText() const;
    std::string UserID();
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    struct Attachment {
        std::string source;
        std::string prepared;
    };

    // The panel's message as the tool windows edit it.
    class CEditTarget final : public IMessageEditTarget {
    public:
        explicit CEditTarget(CSmsDeviceDlg &panel) : m_panel(panel) {}
        void InsertAtCaret(const std::string &text) override { m_panel.InsertTextAtCaret(text); }
        void ReplaceText(const std::string &text) override { m_panel.SetSmsMsg(text); }

    private:
        CSmsDeviceDlg &m_panel;
    };
    IMessageEditTarget &EditTarget() { return m_editTarget; }

    std::unique_ptr<ISmsDeviceHost> m_host;
    CEditTarget m_editTarget{*this};
    // The tool windows, children of the panel, made on first use.
    CSmsPreviewDlg *m_pSmsPreviewDlg = nullptr;
    CSmsSpecialCharDlg *m_pSmsSpecialCharDlg = nullptr;
    CEmoticonDlg *m_pEmoticonDlg = nullptr;
    CMyLmsMsgDlg *m_pMyLmsMsgDlg = nullptr;
    CRecipientRows m_recipients;
    std::vector<Attachment> m_attachments;
    MessageKindTracker m_kind;
    MessageKind m_currentKind = MessageKind::Sms;
    CPendingSendResults m_pending;
    wxTimer m_sendTimer;
    ReserveTimeRunner m_runReserveTime;
    std::vector<std::string> m_signatures;
    std::vector<std::string> m_recentShown;

    bool m_bReserveEditMode = false;
    int m_nReserveSmsType = 0;
    std::set<int64_t> m_reserveNoSet;
    std::string m_strReserveDateTime;
    bool m_bLimiting = false;

    wxTextCtrl *m_pMsg = nullptr;
    wxStaticText *m_pKind = nullptr;
    wxStaticText *m_pCounter = nullptr;
    wxStaticText *m_pStatus = nullptr;
    wxStaticText *m_pReplyPhone = nullptr;
    wxComboBox *m_pSignature = nullptr;
    CRecentCalleeBox *m_pCallee = nullptr;
    CHoverButton *m_pAddCallee = nullptr;
    wxListCtrl *m_pCalleeList = nullptr;
    CHoverButton *m_pClearCallee = nullptr;
    wxListCtrl *m_pAttachList = nullptr;
    CHoverButton *m_pTools[5] = {};
    CHoverButton *m_pSend = nullptr;
    CHoverButton *m_pReserve = nullptr;
    CHoverButton *m_pReserveEdit = nullptr;
    CHoverButton *m_pReserveEditCancel = nullptr;
    // Bitmap 145, the body drawn over the panel's purple.
    wxBitmap m_background;
    // Keeps the windows painted while a picture is prepared.
    CPaintPace m_paintPace;
};
