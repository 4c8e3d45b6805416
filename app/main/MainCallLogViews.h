// The main window's side of the history and memo work: the reloads of the
// call-history and call-memo pages, the memo editor and the progress
// window's position.
#pragma once

#include "ICallLogViews.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <wx/weakref.h>

class CCallLogService;
class CCallMemoInputDlg;
class CDailyLog;
class CMemoServiceRequests;
class CProgressDlg;
class CQDBManager;
class wxWindow;

class CMainCallLogViews final : public ICallLogViews {
public:
    // progress gives the open progress window, or null.
    CMainCallLogViews(CDailyLog &log, std::function<CProgressDlg *()> progress);
    ~CMainCallLogViews() override;

    // Where the memo editor lives (MainCallLogViews_Editor.cpp): its parent,
    // the database, the service its requests go to, the call-class names,
    // and what follows a save that stored a class or a progress.
    struct EditorHost {
        wxWindow *pParent = nullptr;
        CQDBManager *pDb = nullptr;
        CCallLogService *pService = nullptr;
        std::function<std::map<int, std::string>()> classNames;
        std::function<void()> onSideStored;
        std::function<void()> onCallClassSetting;
    };
    void SetEditorHost(EditorHost host);

    void CallMemoView_ReloadData() override;
    void CallLogView_ReloadData() override;
    void CallMemoInput_Show(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                            const std::string &strCallTimeText, const CCallMemoTbData &memo) override;
    int64_t CallMemoInput_GetCallMemoNo() override;
    void CallMemoInput_Destroy() override;
    // An open memo editor refills its call-class list from the names.
    void CallMemoInput_ReloadCallClass(const std::map<int, std::string> &names);
    void Progress_SetPos(int nPos) override;

private:
    CDailyLog &m_log;
    std::function<CProgressDlg *()> m_progress;
    EditorHost m_editorHost;
    std::unique_ptr<CMemoServiceRequests> m_memoRequests;
    wxWeakRef<CCallMemoInputDlg> m_pCallMemoInputDlg;
};
