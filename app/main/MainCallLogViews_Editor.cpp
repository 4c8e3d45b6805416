// The memo editor of the main window: one CCallMemoInputDlg, made at the
// first memo opened and kept for the run.
#include "MainCallLogViews.h"

#include "CCallMemoInputDlg.h"
#include "MemoServiceRequests.h"
#include "daily_log.h"

CMainCallLogViews::~CMainCallLogViews() = default;

// The request object is built only when the host brings a service. A host without one leaves
// m_memoRequests as it was, so if none was made before, CallMemoInput_Show logs and returns.
void CMainCallLogViews::SetEditorHost(EditorHost host)
{
    m_editorHost = std::move(host);
    if (m_editorHost.pService)
        m_memoRequests = std::make_unique<CMemoServiceRequests>(*m_editorHost.pService);
}

void CMainCallLogViews::CallMemoInput_Show(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                                           const std::string &strCallTimeText, const CCallMemoTbData &memo)
{
    // All three are needed before a window can be made, since the constructor call below
    // dereferences the database and the request object.
    if (!m_editorHost.pParent || !m_editorHost.pDb || !m_memoRequests) {
        m_log.WriteF("CCallMemoInputDlg::SetCallMemoData() (통화메모 입력창 없음) llCallMemoNo=%lld, llCallLogNo=%lld",
                     static_cast<long long>(llCallMemoNo), static_cast<long long>(llCallLogNo));
        return;
    }
    if (!m_pCallMemoInputDlg) {
        m_pCallMemoInputDlg = new CCallMemoInputDlg(m_editorHost.pParent, *m_editorHost.pDb, m_log, *m_memoRequests);
        // Both callbacks look into m_editorHost when they fire instead of copying the function
        // now, so a host set later takes effect on the window already made.
        m_pCallMemoInputDlg->SetOnSideStored([this] {
            if (m_editorHost.onSideStored)
                m_editorHost.onSideStored();
        });
        m_pCallMemoInputDlg->SetOnCallClassSetting([this] {
            if (m_editorHost.onCallClassSetting)
                m_editorHost.onCallClassSetting();
        });
    }
    // Asked for at each opening, because the window is reused and would otherwise show the names
    // from its first opening.
    if (m_editorHost.classNames)
        m_pCallMemoInputDlg->SetCallClassNames(m_editorHost.classNames());
    // A number of 0 or below passes null, so the contents of memo are ignored and the window gets
    // just the call number, title and time.
    m_pCallMemoInputDlg->OpenMemo(llCallMemoNo, llCallLogNo, strCallTitle, strCallTimeText,
                                  llCallMemoNo > 0 ? &memo : nullptr);
}

int64_t CMainCallLogViews::CallMemoInput_GetCallMemoNo()
{
    // -1 means that no memo was opened yet in this run.
    return m_pCallMemoInputDlg ? m_pCallMemoInputDlg->Core().CallMemoNo() : -1;
}

void CMainCallLogViews::CallMemoInput_Destroy()
{
    if (m_pCallMemoInputDlg)
        m_pCallMemoInputDlg->Destroy();
}

void CMainCallLogViews::CallMemoInput_ReloadCallClass(const std::map<int, std::string> &names)
{
    // Nothing is lost by returning here: the first opening fetches the names itself, if the host
    // supplies them.
    if (!m_pCallMemoInputDlg)
        return;
    m_pCallMemoInputDlg->SetCallClassNames(names);
    m_pCallMemoInputDlg->InitCallClass();
}
