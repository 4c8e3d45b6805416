/*
 * Sets up the address-book service and the small helpers its other parts log and show messages
 * through. Gaps in the environment are filled first, then the service and its CAddressbookSync are
 * pointed at one window side, and last the handler for a quiet re-download is registered.
 */
#include "CAddressbookService.h"

#include "AddressbookLoggingUi.h"
#include "CQDBManager.h"
#include "IServiceUi.h"
#include "app_titles.h"
#include "daily_log.h"
#include "time_util.h"

#include <cstdarg>
#include <ctime>

namespace {
std::string BackupTimeNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return "";
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm) ? text : "";
}
} // namespace

// m_sync reads m_env.nowText during initialisation, so m_env must stay declared before it; the
// body's fallback would come too late for it.
CAddressbookService::CAddressbookService(ITellane &tellane, IServiceUi &ui, CQDBManager &db, CDailyLog &log,
                                         Environment env)
    : m_tellane(tellane), m_ui(ui), m_pLoggingUi(std::make_unique<CAddressbookLoggingUi>(log)), m_db(db),
      m_log(log), m_env(std::move(env)), m_sync(db, ui, log, m_env.nowText ? m_env.nowText : GetCurrentTimeString)
{
    if (!m_env.nowText)
        m_env.nowText = GetCurrentTimeString;
    if (!m_env.nowBackup)
        m_env.nowBackup = BackupTimeNow;
    // One missing function replaces both, so clock and wait stay a pair.
    if (!m_env.timing.nowMs || !m_env.timing.sleepMs)
        m_env.timing = AddressbookTiming::Real();
    SetAddressbookUi(nullptr);
    m_sync.SetRedownloadQuietHandler([this] { OnRedownloadQuiet(); });
}

// Defined here because the header only forward-declares IAddressbookServiceUi, which unique_ptr
// needs complete to delete.
CAddressbookService::~CAddressbookService() = default;

void CAddressbookService::SetAddressbookUi(IAddressbookServiceUi *ui)
{
    // Null selects the logging side, so m_pAbUi can be used unchecked.
    m_pAbUi = ui ? ui : m_pLoggingUi.get();
    m_sync.SetAddressbookUi(m_pAbUi);
}

void CAddressbookService::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

std::string CAddressbookService::UserID()
{
    return m_ui.LoginDlg_GetUserID();
}

void CAddressbookService::ShowMessage(const std::string &text, bool bError)
{
    m_ui.MessageBox(text, kProductTitle, bError ? IServiceUi::MsgBoxKind::Error : IServiceUi::MsgBoxKind::Information);
}
