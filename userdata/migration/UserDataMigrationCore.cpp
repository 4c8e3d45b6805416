/*
 * Runs one takeover of user data, starting in Running and ending once, in Ok or Cancel. In start
 * mode OnUserDataMigrationStart asks the library and perhaps the user, then reports arrive through
 * OnUserDataMigrationResponse until the end report or OnResponseTimeout closes the run. In to-do
 * mode UserDataMigration_GetTodoList does it all in one call, and the items stay the library's
 * until given back. The caller sets the mode and the last migration time before the first step,
 * because FirstMessage and AnswerMigrate read them.
 */
#include "UserDataMigrationCore.h"

#include "app_titles.h"
#include "daily_log.h"

#include <cstring>

namespace {

struct ProgressRow {
    int nPhase;
    int nStep;
    const char *text;
};

// The last row must stay even though its text is just progress: pairs missing here are dropped
// before the end check, so without it no migration would end with Ok.
constexpr ProgressRow kProgress[] = {
    {16, 1, "DB 무결성 검사 초기화를 시작합니다."},
    {16, 2, "DB 무결성 검사를 시작합니다."},
    {16, 3, "DB 오류를 수정 합니다."},
    {16, 4, "DB 무결성 검사를 종료 합니다."},
    {kCorvellePhaseMigration, kCorvelleStepMigrationStart, "DB Migration 시작 합니다."},
    {kCorvellePhaseMigration, kCorvelleStepMigrationEnd, "DB Migration을 종료합니다."},
};

// A text field of a library record, read within its own bytes.
template <size_t N> std::string FieldText(const char (&field)[N])
{
    // strnlen stops at N, so a field filled to its last byte without a terminator yields N
    // characters instead of running on into the next field.
    return std::string(field, ::strnlen(field, N));
}

} // namespace

std::string MigrationProgressText(int nPhase, int nStep)
{
    for (const ProgressRow &row : kProgress)
        if (row.nPhase == nPhase && row.nStep == nStep)
            return row.text;
    return {};
}

std::string MigrationTimeText(const std::tm &t)
{
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 give "2024년 03월".
    return StringFormat("%04d년 %02d월 %02d일 %02d시 %02d분", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                        t.tm_min);
}

CUserDataMigrationCore::CUserDataMigrationCore(IMigrationLibrary &library, IMigrationWindow &window,
                                               CDailyLog &log, LocalNow now)
    : m_library(library), m_window(window), m_log(log), m_now(std::move(now))
{
}

CUserDataMigrationCore::~CUserDataMigrationCore()
{
    // The items are the library's: give them back even when the caller did not.
    if (m_bListHeld && m_objTodoList.count > 0)
        m_library.FreeToDoList(&m_objTodoList);
}

unsigned int CUserDataMigrationCore::FirstMessage() const
{
    // Every mode other than 1 counts as start mode.
    return m_nMigrationMode == 1 ? UM_USERDATA_MIGRATION_GETTODOLIST : UM_USERDATA_MIGRATION_START;
}

std::string CUserDataMigrationCore::NowText() const
{
    return MigrationTimeText(m_now());
}

bool CUserDataMigrationCore::AnswerMigrate()
{
    // Tested first: the marker is not empty and would otherwise be shown in the question as if it
    // were a time.
    if (m_strLastMigrationTime == kNoMoreRemigration)
        return false;
    if (m_strLastMigrationTime.empty())
        return true;
    if (m_window.AskYesNo(StringFormat("%s에 이전 프로그램에서 사용자 데이터를 가져온 적이 있습니다.\n\n이전 프로그램에서 "
                                       "사용자 데이터를 다시 가져오기 하겠습니까?",
                                       m_strLastMigrationTime.c_str())))
        return true;
    // Reached only after a No. Yes here stores the marker, which silences later starts once the
    // caller saves the field; No keeps the old time, so the next start asks again.
    if (m_window.AskYesNo(StringFormat("이전 프로그램에서 사용자 데이터 다시 가져오기를 진행하지 않습니다.\n\n이후부터는 "
                                       "'%s'을 실행할 때 이전 프로그램 사용자 데이터 다시 가져오기 검사를 하지 "
                                       "않겠습니까?",
                                       kProductTitle)))
        m_strLastMigrationTime = kNoMoreRemigration;
    return false;
}

void CUserDataMigrationCore::OnUserDataMigrationStart()
{
    if (m_end != MigrationEnd::Running || m_bMigrating)
        return;
    // The library is asked first, so a user with nothing to take over never sees a question.
    if (m_library.RequireMigration() && AnswerMigrate()) {
        m_log.Write("CUserDataMigrationDlg::OnUserDataMigrationStart() 마이그레이션 필요.");
        // Set before DoMigration, because a report delivered while that call is still running
        // would be ignored with the flag still false.
        m_bMigrating = true;
        m_library.DoMigration(m_window.LibraryWindow(), UM_USERDATA_MIGRATION_RESPONSE);
        return;
    }
    m_log.Write("CUserDataMigrationDlg::OnUserDataMigrationStart() 마이그레이션 불필요.");
    m_end = MigrationEnd::Cancel;
}

void CUserDataMigrationCore::OnUserDataMigrationResponse(int nPhase, int nStep)
{
    // Reports after the end, or without a migration asked for, change nothing.
    if (!m_bMigrating || m_end != MigrationEnd::Running)
        return;
    const std::string text = MigrationProgressText(nPhase, nStep);
    if (text.empty())
        return;
    m_log.WriteF("CUserDataMigrationDlg::OnUserDataMigrationResponse() strLog=%s", text.c_str());
    m_window.ShowProgress(text);
    // Any other known report is progress only and leaves the state at Running.
    if (nPhase != kCorvellePhaseMigration || nStep != kCorvelleStepMigrationEnd)
        return;
    m_log.Write("CUserDataMigrationDlg::OnUserDataMigrationResponse() 프로그램 정보 마이그레이션.");
    if (m_library.GetAPPInfo(&m_AppInfo) != 0) {
        // The identifier and the password are never logged.
        m_log.WriteF("CUserDataMigrationDlg::UserDataMigration_GetAppInfo() strLog=%s",
                     StringFormat("자동 실행 : %d\r\n종료 시 Tray : %d\r\n미니 모드 고정 여부 : %d\r\n프로그램 실행 타입 : "
                                  "%d\r\nID : ####\r\nPWD : ####\r\n",
                                  m_AppInfo.nAutoRun, m_AppInfo.nExitToTray, m_AppInfo.nMiniModeFix,
                                  m_AppInfo.nRunType)
                         .c_str());
    }
    // Written only once the end report is in, so an unfinished migration never counts as an
    // earlier one.
    m_strLastMigrationTime = NowText();
    m_bMigrating = false;
    m_end = MigrationEnd::Ok;
}

void CUserDataMigrationCore::OnResponseTimeout()
{
    // A time-out that fires after the end report finds the flag cleared and leaves the Ok result
    // alone.
    if (!m_bMigrating || m_end != MigrationEnd::Running)
        return;
    // The stored time stays as it was, so the next start offers the
    // migration again.
    m_log.Write("CUserDataMigrationDlg::OnUserDataMigrationResponse() 마이그레이션 라이브러리 응답 없음. 종료.");
    m_bMigrating = false;
    m_end = MigrationEnd::Cancel;
}

void CUserDataMigrationCore::UserDataMigration_GetTodoList()
{
    if (m_end != MigrationEnd::Running)
        return;
    m_log.WriteF("CUserDataMigrationDlg::UserDataMigration_GetTodoList() m_strTodoListUserID=%s",
                 LogMask(m_strTodoListUserID).c_str());
    const int bRet = m_library.GetToDoListByEmail(m_strTodoListUserID, &m_objTodoList);
    // Remembers that the call succeeded; only then is there a list to give back.
    m_bListHeld = bRet != 0;
    // A negative count, or items without a pointer, becomes an empty list, so the loop below never
    // indexes through null.
    if (m_objTodoList.count < 0 || (m_objTodoList.count > 0 && m_objTodoList.data == nullptr))
        m_objTodoList.count = 0;
    m_log.WriteF("CUserDataMigrationDlg::UserDataMigration_GetTodoList() return CCorvelleWrapper::GetToDoListByEmail() "
                 "bRet=%d(1 성공, 그외 실패), m_objTodoList.count=%d",
                 bRet, m_objTodoList.count);
    // Only a zero return is a failure, and it keeps the stored time. A successful call with no
    // items still ends with Ok.
    if (bRet == 0) {
        m_end = MigrationEnd::Cancel;
        return;
    }
    for (int i = 0; i < m_objTodoList.count; ++i) {
        const _MIGRATION_TODO_ITEM &item = m_objTodoList.data[i];
        // The memo's words stay out of the log: its length tells enough.
        m_log.WriteF("CUserDataMigrationDlg::UserDataMigration_GetTodoList() i=%d, strLineLog=%s", i,
                     StringFormat("X Pos : %d, Y Pos : %d, Width : %d, Height : %d, Color : %d, Data : (%zu)\r\n",
                                  item.cm_xpos, item.cm_ypos, item.cm_width, item.cm_height, item.cm_color,
                                  FieldText(item.cm_memo).size())
                         .c_str());
    }
    m_strLastMigrationTime = NowText();
    m_end = MigrationEnd::Ok;
}

// Clearing the flag and the record makes a second call, or the destructor after it, skip the
// library. The dialog calls this before it unloads the library, since the core's own destructor
// runs only after that.
void CUserDataMigrationCore::FreeTodoList()
{
    m_log.WriteF("CUserDataMigrationDlg::FreeTodoList() m_objTodoList.count=%d", m_objTodoList.count);
    if (m_bListHeld && m_objTodoList.count > 0)
        m_library.FreeToDoList(&m_objTodoList);
    m_bListHeld = false;
    m_objTodoList = {};
}

std::vector<uint8_t> CUserDataMigrationCore::TodoItemBytes() const
{
    if (m_objTodoList.count <= 0 || m_objTodoList.data == nullptr)
        return {};
    const auto *begin = reinterpret_cast<const uint8_t *>(m_objTodoList.data);
    // The bytes are copied, so the result outlives FreeTodoList. Three items of 654 bytes give
    // 1962.
    return std::vector<uint8_t>(begin, begin + sizeof(_MIGRATION_TODO_ITEM) * m_objTodoList.count);
}
