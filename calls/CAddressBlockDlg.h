// The window that blocks one number on the user's lines: one row per line,
// checked where the number is blocked now; a save adds or removes the
// number on every line for calls and for message popups. The lists are
// read at every opening; a save after a read that failed for a line is
// refused, since it would remove that line's blocks.
#pragma once

#include "block_save.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <functional>
#include <string>

class CDailyLog;
class CTellaneService;
class wxCheckListBox;
class wxStaticText;

class CAddressBlockDlg final : public wxDialog {
public:
    static constexpr int IDC_LINES = 1151;
    static constexpr int IDC_CHECK_ALL = 1112;
    static constexpr int IDC_UNCHECK_ALL = 1113;
    static constexpr int IDC_SAVE = 1173;
    static constexpr int IDC_CLOSE = 1012;

    // number: the number to block (its digits are used); refreshBlockMarks:
    // after a save that succeeded, for the windows that show block marks.
    CAddressBlockDlg(wxWindow *parent, CTellaneService &service, CDailyLog &log, const std::string &number,
                     std::function<void()> refreshBlockMarks);

    // Reads the block lists and fills the rows.
    void LoadRows();
    void OnBnClickedSave();
    void CheckAll(bool checked);

    wxCheckListBox &Lines() { return *m_pLines; }
    bool ReadFailed() const { return m_bReadFailed; }
    // The digits of the number the window blocks.
    const std::string &Number() const { return m_strPhone; }
    std::vector<BlockRow> Rows() const;

private:
    void OnPaint(wxPaintEvent &event);

    CTellaneService &m_service;
    CDailyLog &m_log;
    std::string m_strPhone;
    std::function<void()> m_refreshBlockMarks;
    // The purple frame with its title band and the white ground.
    wxBitmap m_background;
    wxCheckListBox *m_pLines = nullptr;
    bool m_bReadFailed = false;
};
