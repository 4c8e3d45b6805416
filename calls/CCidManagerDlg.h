// The popup manager's window: a hidden dialog of the main window that owns
// the caller popups, creates them for its logic (CCidManagerCore), finds the
// work area, and receives the popups' posted messages. Every entry point
// runs on the main thread and returns once the popup work is done, without
// waiting for a page: an HTML popup is filled when its page has loaded.
#pragma once

#include "CCidManagerCore.h"
#include "CCidPopupStacking.h"
#include "CCidThankyouDlg.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <optional>

class CDailyLog;
class CPostedMessageEvent;
class CProgramUserOptData;
class CQDBManager;
class CTellaneService;
class ICidPopupActions;

class CCidManagerDlg final : public wxDialog, private ICidManagerHost {
public:
    using LineLookup = std::function<std::optional<CidLineInfo>(const std::string &)>;

    // options, db and log outlive the window; lines answers which of the
    // user's lines a number is.
    CCidManagerDlg(wxWindow *parent, const CProgramUserOptData &options, CQDBManager &db, CDailyLog &log,
                   LineLookup lines);
    ~CCidManagerDlg() override;

    // Where the popups' buttons and page elements lead (the main window's
    // roads), handed to every popup made from now on; it outlives the
    // manager. Without it the buttons do nothing.
    void SetPopupActions(ICidPopupActions *actions) { m_pActions = actions; }

    int RecvCid_Call(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                     int64_t llLogNo, const std::string &strLogTime, int nCallResult, int nUserPhoneState,
                     const std::string &strForwardPhone, const std::string &strCallerInfoSpamDesc,
                     const std::string &strCallerInfoCompanyName, int nCallerInfoSpamCount,
                     const std::string &strEventData, bool bIsCallForceEnd);
    int RecvCid_Call(const CidCallEvent &ev) { return m_core.RecvCid_Call(ev); }
    int RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                    int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg, int nUserPhoneState,
                    const std::string &strForwardPhone, const CSmsLogTbData *pSmsLogData);
    void SetRecordButton(int64_t llLogNo, int nState) { m_core.SetRecordButton(llLogNo, nState); }
    void ChangeCidLogNo(int64_t llNewLogNo, int64_t llOldLogNo) { m_core.ChangeCidLogNo(llNewLogNo, llOldLogNo); }
    void SetRecordingState(int64_t llLogNo, bool bStarted, bool bHideButton)
    {
        m_core.SetRecordingState(llLogNo, bStarted, bHideButton);
    }
    void HideNormalStateButton(const std::string &strUserPhone) { m_core.HideNormalStateButton(strUserPhone); }
    void ShowCallEndNotice(int64_t llLogNo, const std::string &strCallId, int nExecTime, int nNotiTime)
    {
        m_core.ShowCallEndNotice(llLogNo, strCallId, nExecTime, nNotiTime);
    }
    void SetCallEndTime(int64_t llLogNo, int nExecTime, int nNotiTime)
    {
        m_core.SetCallEndTime(llLogNo, nExecTime, nNotiTime);
    }
    void DisableCallExtend(int64_t llLogNo) { m_core.DisableCallExtend(llLogNo); }
    void ApplyCidOptions(int nCidType, int nCidSize, int nCidDisplayMode, int nCidStartPos, int nCidAutoClose)
    {
        m_core.ApplyCidOptions(nCidType, nCidSize, nCidDisplayMode, nCidStartPos, nCidAutoClose);
    }
    void CloseAllCidWindows() { m_core.CloseAllCidWindows(); }

    CCidManagerCore &Core() { return m_core; }
    // The native popups' places and stacking, given to their windows once
    // per turn of the event loop.
    CCidPopupStacking &Stacking() { return m_stacking; }
    // The service the popups' call-extension and forced-end windows ask;
    // without it those windows do not open.
    void SetCallEndService(CTellaneService *service) { m_pCallEndService = service; }

private:
    // ---- ICidManagerHost ----
    const CProgramUserOptData &GetOptions() const override { return m_options; }
    std::optional<CidLineInfo> GetUserPhoneInfo(const std::string &strNumber) const override;
    std::unique_ptr<ICidPopupView> CreateCidPopup(CidPopupData &data) override;
    std::unique_ptr<ICidHtmlPopupView> CreateCidHtmlPopup(CidHtmlPopupData &data) override;
    CidRect GetWorkArea() const override;

    void OnPostedMessage(CPostedMessageEvent &event);

    const CProgramUserOptData &m_options;
    CQDBManager &m_db;
    CDailyLog &m_log;
    LineLookup m_lines;
    CTellaneService *m_pCallEndService = nullptr;
    ICidPopupActions *m_pActions = nullptr;
    // Before m_core: the popups' views leave it when the core ends them.
    CCidPopupStacking m_stacking;
    CCidManagerCore m_core;
};
