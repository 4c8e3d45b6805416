// The editor of the eight call classes' names. A save stores the names when
// one changed (an emptied name removes its class from every call) and tells
// the owner; a store that fails is reported and the boxes show again what
// the database holds.
#pragma once

#include "call_class_save.h"

#include <wx/dialog.h>

#include <array>
#include <functional>
#include <map>
#include <string>

class CDailyLog;
class CHoverButton;
class CQDBManager;
class Q_Edit;

class CCallClassSettingDlg final : public wxDialog {
public:
    static constexpr int IDC_CLOSE = 1123;
    static constexpr int IDC_SAVE = 1173;
    static constexpr int IDC_NAME_FIRST = 1319;

    // After a save that stored names: the named classes, for the main
    // window's map and the pages that list the classes.
    using SavedFn = std::function<void(const std::map<int, std::string> &named)>;

    CCallClassSettingDlg(wxWindow *parent, CQDBManager &db, CDailyLog &log, std::string user, SavedFn saved);

    // Fills the boxes from the classes by number (1 to 8).
    void SetCallClassNames(const std::map<int, std::string> &names);
    void OnBnClickedSave();
    Q_Edit &NameBox(int nClass) const { return *m_edits.at(static_cast<std::size_t>(nClass - 1)); }

private:
    void OnPaint(wxPaintEvent &event);
    void OnFocus(wxFocusEvent &event, int index, bool gained);

    CQDBManager &m_db;
    CDailyLog &m_log;
    std::string m_strUser;
    SavedFn m_saved;
    std::array<Q_Edit *, kCallClassCount> m_edits{};
    CallClassNames m_strOrgClassName;
};
