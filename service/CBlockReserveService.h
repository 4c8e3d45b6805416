// The service's block lists of the user's lines, the user's reserved
// (scheduled) messages, the message numbers of the last scheduled send and
// the attachments of multimedia messages. Each operation is one or a few
// synchronous control requests; the callers store or show the results.
// Owned by CTellaneService. Main thread only.
#pragma once

#include "IServiceUi.h"
#include "ITellane.h"
#include "UserPhoneInfo.h"
#include "block_notice_template.h"
#include "sms_records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDailyLog;

inline constexpr int kReserveRequestFailed = -101;

class CBlockReserveService {
public:
    struct Deps {
        ITellane &tellane;
        CDailyLog &log;
        IServiceUi &ui;
        // The user's lines, in the service's order.
        std::function<const CUserPhone_Info_DataList &()> userPhones;
        // The logged-in user's identifier.
        std::function<std::string()> userId;
    };

    explicit CBlockReserveService(Deps deps) : m_deps(std::move(deps)) {}

    // One entry per line, with its four lists asked in the order (1, 1),
    // (2, 1), (1, 2), (2, 2). A list the service answers with nothing is an
    // empty list and the read goes on; a failed request ends the read with
    // -1 (the entries of the lines read before it stay), else 0.
    int Tellane_GetBlockList(CAddressBlockDataList &list);
    // 0 on 200, -1 on 0, else the control's result.
    int Tellane_DelBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                             const std::string &strBlockPhone);
    // Type 1 (a short message) cancels its group, any other its message.
    int Tellane_CancelReserveLms(int nSmsType, const std::string &strCallerPhone, int64_t llSmsLogNo,
                                 int64_t llReserveGroupNo, int *pnErrDetail);
    int Tellane_EditReserveLms(const std::string &strCallerPhone, int64_t llSmsLogNo, const std::string &strMessage,
                               const std::string &strReserveDateTime, int *pnErrDetail);
    int Tellane_EditReserveSms(const std::string &strCallerPhone, int64_t llReserveGroupNo,
                               const std::string &strMessage, const std::string &strReserveDateTime, int *pnErrDetail);
    // The first member of the reserved message into rec; -1 for no list.
    int Tellane_GetReserveLms(int nSmsType, int64_t llSmsLogNo, CSmsLogTbData *pRec);
    // Appends the message numbers; always 0.
    int Tellane_GetRecvPhoneSmsLogNo(std::vector<std::string> &list, int *pnErrDetail);
    // Appends the attachments; always 0.
    int Tellane_GetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list);

private:
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    int EditFailed(int32_t nRet, int *pnErrDetail);

    Deps m_deps;
};
