#include "CCallLogService.h"

#include "CQDBManager.h"
#include "CTellaneService.h"
#include "TellaneResult.h"
#include "daily_log.h"

#include <cstdarg>

namespace {

// The views until the main window hands its own: each asks only the log.
class CLoggedCallLogViews final : public ICallLogViews {
public:
    explicit CLoggedCallLogViews(CDailyLog &log) : m_log(log) {}
    void CallMemoView_ReloadData() override { m_log.WriteF("CCallMemoViewDlg::ReloadData() (화면 없음)"); }
    void CallLogView_ReloadData() override { m_log.WriteF("CCallLogViewDlg::ReloadData() (화면 없음)"); }
    void CallMemoInput_Show(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &, const std::string &,
                            const CCallMemoTbData &) override
    {
        m_log.WriteF("CCallMemoInputDlg::SetCallMemoData() (화면 없음) llCallMemoNo=%lld, llCallLogNo=%lld",
                     static_cast<long long>(llCallMemoNo), static_cast<long long>(llCallLogNo));
    }
    int64_t CallMemoInput_GetCallMemoNo() override { return -1; }
    void CallMemoInput_Destroy() override {}
    void Progress_SetPos(int) override {}

private:
    CDailyLog &m_log;
};

} // namespace

// The memo synchronisation receives a callable instead of a views reference, because SetViews can
// change the target after construction. Both callables capture this, so the service must stay at
// one address; its deleted copy operations keep it there.
CCallLogService::CCallLogService(CTellaneService &owner, ITellane &tellane, IServiceUi &ui, CQDBManager &db,
                                 CDailyLog &log)
    : m_owner(owner), m_tellane(tellane), m_ui(ui), m_db(db), m_log(log),
      m_loggedViews(std::make_unique<CLoggedCallLogViews>(log)),
      m_memoSync(
          db, ui, [this]() -> ICallLogViews & { return Views(); }, log,
          [this](const std::string &a, const std::string &b) { return m_owner.GetMemoPeerPhone(a, b); })
{
    m_smsList = [this](int nSmsKind, int, int, CSmsLogTbDataList &, int *pnErrDetail) {
        // The facade hands its message retrieval in at once (SetSmsListSource);
        // without it, as in headless runs, no download may replace what the
        // user has.
        WriteLog("[WARN] CHalvickDlg::Tellane_GetSmsList() 문자내역 조회 기능 없음. nSmsKind=%d", nSmsKind);
        // The return value 0 alone would look like an empty message list; the nonzero detail marks
        // the request as failed.
        if (pnErrDetail)
            *pnErrDetail = kTellaneErrRejected;
        return 0;
    };
}

void CCallLogService::SetViews(ICallLogViews *views)
{
    // The pointer is borrowed: the views must stay alive until another pointer or null is set.
    m_pViews = views;
}

ICallLogViews &CCallLogService::Views()
{
    return m_pViews ? *m_pViews : *m_loggedViews;
}

void CCallLogService::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

int CCallLogService::FailedDetail()
{
    // Read this directly after the request, since a later control call can replace the last
    // result.
    const int32_t last = m_tellane.GetLastResult();
    return last == kTellaneResultOk ? 0 : last;
}
