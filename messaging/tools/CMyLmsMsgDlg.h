// "내문자": the nine saved message texts, each in its own editor with save,
// select and preview. A pick goes to the editor the opener names at that
// moment; a conversation window that has closed gets nothing.
#pragma once

#include "my_lms_msg.h"

#include <wx/dialog.h>

#include <array>
#include <functional>
#include <string>

class CMyLmsMsgItemDlg;
class CSmsPreviewDlg;

class CHoverButton;

class CMyLmsMsgDlg : public wxDialog {
public:
    // The editor a pick goes to now; null when it no longer exists.
    using TargetFn = std::function<IMessageEditTarget *()>;
    using NotifyFn = std::function<void(const std::string &text)>;

    CMyLmsMsgDlg(wxWindow *parent, IMyLmsMsgStore &store, TargetFn target);
    ~CMyLmsMsgDlg() override;

    // The nine texts of the store, in index order, into the items.
    void LoadMessages();
    void OnBnClicked_btnClose();

    void SetNotify(NotifyFn notify) { m_notify = std::move(notify); }
    CMyLmsMsgItemDlg &Item(int nIndex) { return *m_items.at(static_cast<size_t>(nIndex)); }
    CSmsPreviewDlg *PreviewWindow() { return m_pSmsPreviewDlg; }
    CHoverButton &CloseButton() { return *m_pClose; }

private:
    void OnItemCommand(int nIndex, int nCommand);
    void OnPaint(wxPaintEvent &event);

    IMyLmsMsgStore &m_store;
    TargetFn m_target;
    NotifyFn m_notify;
    std::array<CMyLmsMsgItemDlg *, kMyLmsMsgCount> m_items{};
    CSmsPreviewDlg *m_pSmsPreviewDlg = nullptr;
    CHoverButton *m_pClose = nullptr;
};
