// One of the nine "내문자" editors: the kind label and byte counter above
// the editor, the "+" mark over an empty item, and the preview, save and
// select buttons, which the item reports to its window.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>
#include <string>

class CHoverButton;
class wxGenericStaticBitmap;
class wxRect;
class wxStaticText;
class wxTextCtrl;

class CMyLmsMsgItemDlg : public wxPanel {
public:
    enum class Command { Preview, Save, Select };
    using CommandFn = std::function<void(int nIndex, Command command)>;

    CMyLmsMsgItemDlg(wxWindow *parent, int nIndex, CommandFn onCommand);

    // Shows a saved text (LF line ends).
    void SetLmsMsg(const std::string &strText);
    // The editor's text in LF form.
    std::string EditorText() const;
    void SetEditorText(const std::string &strText);

    // The buttons, as a click would.
    void OnBnClicked_btnPreview();
    void OnBnClicked_btnSave();
    void OnBnClicked_btnSelect();

    const std::string &LmsMsg() const { return m_strLmsMsg; }
    const std::string &PreviewMsg() const { return m_strPreviewMsg; }
    wxStaticText &KindLabel() { return *m_pKind; }
    wxStaticText &Counter() { return *m_pCounter; }
    wxTextCtrl &Editor() { return *m_pEditor; }
    CHoverButton &SaveButton() { return *m_pBtnSave; }
    CHoverButton &SelectButton() { return *m_pBtnSelect; }
    CHoverButton &PreviewButton() { return *m_pBtnPreview; }
    bool IsPlusShown() const;
    wxWindow &PlusMark() const;

private:
    CHoverButton *PictureButton(int nId, unsigned nPicture, const wxRect &place, const std::string &strTip);
    void OnEditorUpdate();
    void OnPaint(wxPaintEvent &event);

    int m_nMyIdx;
    CommandFn m_onCommand;
    std::string m_strLmsMsg;
    std::string m_strPreviewMsg;
    std::string m_strEditMsg;
    bool m_bUpdating = false;
    wxStaticText *m_pKind = nullptr;
    wxStaticText *m_pCounter = nullptr;
    wxTextCtrl *m_pEditor = nullptr;
    wxBitmap m_ground;
    wxGenericStaticBitmap *m_pPlus = nullptr;
    CHoverButton *m_pBtnPreview = nullptr;
    CHoverButton *m_pBtnSave = nullptr;
    CHoverButton *m_pBtnSelect = nullptr;
};
