// What the four step dialogs share: the result the wizard loop reads, the
// check list, the select-all toggle, the first notice and the keys that do
// nothing.
#pragma once

#include "CWxImportUi.h"
#include "import_session.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <string>
#include <vector>

class CDataListCtrl;

// The work of a step (a button's, or the listing as the step comes up),
// which keeps the windows painted through the session's pace and takes no
// input: the busy cursor shows meanwhile, and the clicks and keys the user
// gave the windows in the meantime are dropped when it ends, so that no
// click lands on the window the work leads to.
class CStepWork {
public:
    CStepWork() = default;
    ~CStepWork();
    CStepWork(const CStepWork &) = delete;
    CStepWork &operator=(const CStepWork &) = delete;

private:
    wxBusyCursor m_busy;
};

class CImportStepDlg : public wxDialog {
public:
    // 1 cancel (also when the window is closed), 2 start again, 3 go on.
    int m_nResult = 1;

    // Shows the step modally; its result.
    int RunStep();
    CDataListCtrl *GetListCtrl() const { return m_list; }
    wxButton *Button(int id) const;

protected:
    CImportStepDlg(wxWindow *parent, ImportSession &session, const std::string &caption, const wxSize &size);

    // Fills the step on every showing.
    virtual void OnShowStep() = 0;
    virtual void LayoutStep() = 0;

    void EndStep(int result);
    void StartFirstNotice(const std::string &text);
    CDataListCtrl *MakeList(wxWindow *parent, int id, const std::vector<std::pair<std::string, int>> &columns);
    wxButton *MakeButton(int id, const std::string &label);
    wxStaticText *MakeText(int id, const std::string &text, const wxPoint &at);
    // The list's ticks, in row order, and back.
    std::vector<bool> Ticks(CDataListCtrl *list) const;
    void SetTicks(CDataListCtrl *list, const std::vector<bool> &ticks);
    // "모두 선택" ticks every row and turns into "선택 해제", and back.
    void ToggleSelectAll(CDataListCtrl *list, wxButton *button);
    void SetSelectAllLabel(wxButton *button, bool anyTicked);
    // The list at (10, top), the buttons 10 pixels below it.
    void PlaceListAndButtons(CDataListCtrl *list, int top, int bottomMargin, int minWidth,
                             const std::vector<std::pair<int, int>> &buttonsFromRight, int leftButton);

    ImportSession &m_session;
    CWxImportUi m_ui;
    CDataListCtrl *m_list = nullptr;

private:
    wxTimer m_noticeTimer;
    std::string m_strNotice;
};
