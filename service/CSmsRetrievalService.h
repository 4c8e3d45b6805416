// Pages of the service's message list read into message records, with the
// other party named from the local address book. It only reads: the callers
// store what it returns. Owned by CTellaneService. Main thread only.
#pragma once

#include "HVDObject.h"
#include "ITellane.h"
#include "sms_records.h"

#include <cstdint>
#include <functional>
#include <string>

class CDailyLog;
class CQDBManager;

class CSmsRetrievalService {
public:
    struct Deps {
        ITellane &tellane;
        CQDBManager &db;
        CDailyLog &log;
        // The logged-in user's identifier.
        std::function<std::string()> userId;
    };

    explicit CSmsRetrievalService(Deps deps) : m_deps(std::move(deps)) {}

    // One message into rec (its peer by the caller number: the address book,
    // else the newest call with a number ending in it); the record stays as
    // it was when the service has none. Always 0. *pnErrDetail (when given):
    // 0, or the control's detail when the request got no answer, so that a
    // caller can tell a message the service no longer has from a look-up
    // that failed.
    int Tellane_GetSms(int64_t llSmsLogNo, CSmsLogTbData &rec, int *pnErrDetail = nullptr);
    // The same for a message just received: direction 2, kind 3, and the
    // record's status stays as the caller set it.
    int Tellane_GetSms_forRecvSms(int64_t llSmsLogNo, CSmsLogTbData &rec, int *pnErrDetail = nullptr);
    // Kind 1 all, 2 sent, 3 received, 5 failed, 6 scheduled; appends the page
    // in the service's order (newest first). Always 0; an empty answer leaves
    // the list as it was. *pnErrDetail (when given): 0, or the control's detail
    // when the request itself failed, so that a download can tell a failed
    // page from an empty one.
    int Tellane_GetSmsList(int16_t nSmsKind, int32_t nStartIdx, int32_t nCount, CSmsLogTbDataList &list,
                           int *pnErrDetail = nullptr);

private:
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    int GetOneSms(const char *where, int64_t llSmsLogNo, CSmsLogTbData &rec, bool bReceived,
                  int *pnErrDetail = nullptr);
    // Peer rule of the single reads: the address book, else the call history.
    void NamePeerFromBookOrHistory(CSmsLogTbData &rec);

    Deps m_deps;
};
