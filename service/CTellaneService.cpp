/*
 * Builds the service facade and wires its parts together. The constructor hands the services the
 * shared control, log, window interface and, where they need it, the database, with callbacks into
 * the facade for state that changes later, such as the user's lines. Call details asked for by the
 * record service and the transcript opener come back through FetchCall, which normally asks the
 * call log service. The call and message event handlers get their windows afterwards through
 * SetCallEventWindows.
 */
#include "CTellaneService.h"

#include "AddressbookTiming.h"
#include "CQDBManager.h"
#include "Registry.h"
#include "UserDataFolder.h"
#include "daily_log.h"
#include "module_folder.h"

#include <cstdarg>
#include <ctime>

namespace {

// The same local date and time in the year 2000: "no logout requested in this
// run", long enough ago that a logout by the service re-logs in.
std::chrono::system_clock::time_point SameTimeInYear2000(std::chrono::system_clock::time_point now)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900, so 100 is 2000; as a leap year it also keeps 29 February valid.
    tm.tm_year = 100;
    // -1 lets mktime work out daylight saving for the new year instead of keeping today's flag.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

} // namespace

CTellaneService::Environment CTellaneService::Environment::Default(CDailyLog &log)
{
    Environment env;
    env.strProgramFolder = GetModuleFolder();
    env.strUserDataHome = DefaultUserDataHome();
    env.strRegistryConfigHome = CRegistry::DefaultConfigHome();
    // Reads through strRegistryConfigHome, so that field must be filled first.
    env.settings = LoadServiceSettings(CRegistry(env.strRegistryConfigHome), log);
    env.clock = [] { return std::chrono::system_clock::now(); };
    return env;
}

// Members are built in the order the class declares them: m_env and m_recordUiSlot must stay
// declared before the services that take them here. The lambdas read the members when called, so
// none may run before the body has set the clock and m_pCallLog.
CTellaneService::CTellaneService(ITellane &tellane, IServiceUi &ui, CQDBManager &db, CDailyLog &log, Environment env)
    : m_tellane(tellane), m_ui(ui), m_db(db), m_log(log), m_env(std::move(env)),
      m_recordService({m_tellane, m_db, m_log, m_ui, m_recordUiSlot, SyncRecordDataFileOf(m_env.strUserDataHome),
                       [this] { return Now(); },
                       [this](int64_t no, CCallLogTbData &rec) { return FetchCall(no, rec); }}),
      m_blockReserveService({m_tellane, m_log, m_ui,
                             [this]() -> const CUserPhone_Info_DataList & { return m_listUserPhone; },
                             [this] { return m_db.GetUserID(); }}),
      m_smsRetrievalService({m_tellane, m_db, m_log, [this] { return m_db.GetUserID(); }}),
      m_transcriptOpener({m_recordService, m_log, m_ui, m_recordUiSlot,
                          [this](int64_t no, CCallLogTbData &rec) { return FetchCall(no, rec); },
                          [this](const std::string &number) { return GetUserPhoneInfo(number); }})
{
    // Calling an empty std::function throws, so the fallback must be in place before the first
    // Now() below.
    if (!m_env.clock)
        m_env.clock = [] { return std::chrono::system_clock::now(); };
    m_stLastLogoutTime = SameTimeInYear2000(Now());
    CAddressbookService::Environment abEnv;
    abEnv.strUserDataHome = m_env.strUserDataHome;
    abEnv.dataBackup = [this] { DataBackup(); };
    // The pacing of the books' requests and their back-off wait on the
    // windows' thread, seconds at a time in a long import: the windows stay
    // painted meanwhile.
    abEnv.timing = AddressbookTiming::Pacing([this] { m_ui.PaceLongWork(); });
    m_pAddressbook = std::make_unique<CAddressbookService>(tellane, ui, db, log, std::move(abEnv));
    m_pCallLog = std::make_unique<CCallLogService>(*this, m_tellane, m_ui, m_db, m_log);
    m_pCallLog->SetSmsListSource(
        [this](int nSmsKind, int nStartIdx, int nCount, CSmsLogTbDataList &list, int *pnErrDetail) {
            return m_smsRetrievalService.Tellane_GetSmsList(static_cast<int16_t>(nSmsKind), nStartIdx, nCount, list,
                                                            pnErrDetail);
        });
    m_pCallEvents = std::make_unique<CCallEventHandler>(*this, m_ui, m_db, m_log, [this] { return Now(); });
    m_pSmsEvents = std::make_unique<CSmsEventHandler>(*this, m_ui, m_db, m_log);
    CreateSendingServices();
}

void CTellaneService::SetCallEventWindows(ICidPopups *popups, ICallEventViews *views)
{
    m_pCallEvents->SetWindows(popups, views);
    m_pSmsEvents->SetWindows(popups, views);
}

int CTellaneService::FetchCall(int64_t llCallLogNo, CCallLogTbData &rec)
{
    // A fetcher set through SetCallFetcher replaces the call log entirely, its return code
    // included.
    if (m_fetchCall)
        return m_fetchCall(llCallLogNo, rec);
    std::string strCompanyName, strSpamDesc;
    int nSpamCount = 0, nErrDetail = 0;
    // Company name, spam details and error detail are dropped here; callers get the record and the
    // return code.
    return m_pCallLog->Tellane_GetCall(llCallLogNo, rec, strCompanyName, strSpamDesc, &nSpamCount, &nErrDetail);
}

void CTellaneService::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}
