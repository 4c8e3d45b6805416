// What the restores of backed-up user data need from the main window: the
// databases, the address-book import that takes the work database over, the
// service's call and call-memo requests, the screen and the clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class CCallMemoTbData;
class CDailyLog;
class CQDBManager;

class IUserDataRestoreHost {
public:
    virtual ~IUserDataRestoreHost() = default;
    virtual CDailyLog &Log() = 0;
    // The main database object.
    virtual CQDBManager &Db() = 0;
    // The full path of "AddressbookImport.dat" in the program folder.
    virtual std::string WorkDbPath() = 0;
    // Reads the work database back and hands it to the address-book import:
    // 0; -201 when it could not be read back; -202 when the import stopped
    // before every group and entry was made.
    virtual int ImportWorkDatabase() = 0;
    // Whether the service knows the call (fetched, or the record it filled
    // carries a call number).
    virtual bool CallKnown(int64_t llCallLogNo) = 0;
    // A personal memo of a call made at the service: 0 and its number.
    virtual int NewCallMemo(const CCallMemoTbData &memo, int64_t *pllNewCallMemoNo) = 0;
    // A personal memo without call stored as if the service had reported it,
    // under the call title it carries; whether it was stored.
    virtual bool AddLocalCallMemo(const CCallMemoTbData &memo) = 0;
    // Such memos, each with its number, stored together: true when all of
    // them are, false when none is (one of them refused).
    virtual bool AddLocalCallMemos(const std::vector<CCallMemoTbData> &memos) = 0;
    // The primary screen's work area.
    virtual int WorkAreaWidth() = 0;
    virtual int WorkAreaHeight() = 0;
    virtual std::time_t Now() = 0;
    // "%Y-%m-%d %H:%M:%S.000".
    virtual std::string NowText() = 0;
    // Runs work that reaches nothing but the restore's own files and work
    // database (reading the downloaded file, filling the work database),
    // while the windows stay painted; here in place.
    virtual void RunAside(const std::function<void()> &work) { work(); }
};
