// What the migration window decides, without its window: the start mode's
// question and migration, the library's progress reports, the to-do mode's
// list, and the end of a migration whose library never reports its end.
#pragma once

#include "IMigrationLibrary.h"

#include <ctime>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDailyLog;

inline constexpr unsigned int UM_USERDATA_MIGRATION_START = 0x401;
inline constexpr unsigned int UM_USERDATA_MIGRATION_GETTODOLIST = 0x402;
inline constexpr unsigned int UM_USERDATA_MIGRATION_RESPONSE = 0x403;

inline constexpr char kNoMoreRemigration[] = "NOMORE_REMIGRATION";

enum class MigrationEnd { Running, Ok, Cancel };

// What the core asks of its window.
class IMigrationWindow {
public:
    virtual ~IMigrationWindow() = default;
    // Yes/No, No the default; true for Yes.
    virtual bool AskYesNo(const std::string &strText) = 0;
    // The text of the latest progress report.
    virtual void ShowProgress(const std::string &strText) = 0;
    // The window's handle as the library's DoMigration takes it.
    virtual void *LibraryWindow() = 0;
};

class CUserDataMigrationCore {
public:
    using LocalNow = std::function<std::tm()>;

    CUserDataMigrationCore(IMigrationLibrary &library, IMigrationWindow &window, CDailyLog &log, LocalNow now);
    ~CUserDataMigrationCore();
    CUserDataMigrationCore(const CUserDataMigrationCore &) = delete;
    CUserDataMigrationCore &operator=(const CUserDataMigrationCore &) = delete;

    std::string m_strLastMigrationTime;
    int m_nMigrationMode = 0; // 0 start mode, 1 to-do mode
    std::string m_strTodoListUserID;
    _MIGRATION_APP_INFO m_AppInfo{};
    _MIGRATION_TODO_LIST m_objTodoList{};

    // The message the window posts itself after loading the library.
    unsigned int FirstMessage() const;
    void OnUserDataMigrationStart();
    void OnUserDataMigrationResponse(int nPhase, int nStep);
    void UserDataMigration_GetTodoList();
    // The library went quiet for the window's whole time-out while migrating.
    void OnResponseTimeout();
    void FreeTodoList();

    MigrationEnd End() const { return m_end; }
    // DoMigration was called and its end report has not come.
    bool Migrating() const { return m_bMigrating; }
    // The list's items, 654 bytes each, as the caller stores them.
    std::vector<uint8_t> TodoItemBytes() const;

private:
    bool AnswerMigrate();
    std::string NowText() const;

    IMigrationLibrary &m_library;
    IMigrationWindow &m_window;
    CDailyLog &m_log;
    LocalNow m_now;
    MigrationEnd m_end = MigrationEnd::Running;
    bool m_bMigrating = false;
    bool m_bListHeld = false;
};

// The text of a progress report; "" for a pair the window ignores.
std::string MigrationProgressText(int nPhase, int nStep);
// "%04d년 %02d월 %02d일 %02d시 %02d분".
std::string MigrationTimeText(const std::tm &t);
