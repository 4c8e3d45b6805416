#include "CMainSmsSendViews.h"

#include "CSmsProgressDlg.h"
#include "MainSmsLogPage.h"
#include "daily_log.h"

#include <wx/weakref.h>

namespace {

// The send progress window driven as the send road asks; the window goes
// with the object.
class CSmsProgressView final : public ISmsProgressView {
public:
    CSmsProgressView(wxWindow *parent, CMainSmsSendViews::Notify notify)
        : m_pDlg(new CSmsProgressDlg(parent, std::move(notify)))
    {
    }
    ~CSmsProgressView() override
    {
        if (m_pDlg) {
            m_pDlg->EndProgress();
            m_pDlg->Destroy();
        }
    }
    CSmsProgressView(const CSmsProgressView &) = delete;
    CSmsProgressView &operator=(const CSmsProgressView &) = delete;

    void Begin(int total, const std::string &text, int position) override
    {
        if (!m_pDlg)
            return;
        m_pDlg->SetTotal(total);
        m_pDlg->SetText(text);
        m_pDlg->SetPos(position);
        m_pDlg->Begin();
        m_pDlg->Poll();
    }
    // The control's calls block between these: each step lets the window
    // repaint before the next call.
    void SetText(const std::string &text) override
    {
        if (!m_pDlg)
            return;
        m_pDlg->SetText(text);
        m_pDlg->Poll();
    }
    void SetPosition(int position) override
    {
        if (!m_pDlg)
            return;
        m_pDlg->SetPos(position);
        m_pDlg->Poll();
    }
    void End() override
    {
        if (m_pDlg)
            m_pDlg->EndProgress();
    }

private:
    // Weak: the main window's end takes its children with it.
    wxWeakRef<CSmsProgressDlg> m_pDlg;
};

} // namespace

CMainSmsSendViews::CMainSmsSendViews(wxWindow *parent, CDailyLog &log, Notify notify)
    : m_pParent(parent), m_log(log), m_notify(std::move(notify))
{
}

std::unique_ptr<ISmsProgressView> CMainSmsSendViews::CreateSmsProgress()
{
    return std::make_unique<CSmsProgressView>(m_pParent, m_notify);
}

void CMainSmsSendViews::SmsLogView_ReloadData()
{
    ReloadSmsLogPage(true);
}
