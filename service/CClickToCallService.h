// Click-to-call: the service rings one of the user's lines, then connects it
// to the callee. CallStart sends the request with the line's operator number,
// remembers the line the user chose for the dial pad, names the callee from
// the address book or the call history, and prepares the announcement (timer
// 9 for the native window, 31 for the page window). The state changes of the
// call come later as CTC events.
//
// Owned by CTellaneService. Main thread only.
#pragma once

#include "ICtcViews.h"
#include "IServiceUi.h"
#include "ITellane.h"
#include "UserPhoneInfo.h"

#include <functional>
#include <string>

class CDailyLog;
class CQDBManager;

inline constexpr int kCallStartOk = 0;
inline constexpr int kCallStartSameNumber = -100;
inline constexpr int kCallStartRefused = -101;
inline constexpr int kCidTypeNative = 1;
inline constexpr int kCidTypeHtml = 2;
inline constexpr int kCtcAnnounceDelayMs = 100;
inline constexpr const char kCtcConfigGroup[] = "PHONE";
inline constexpr const char kCtcLastCallerName[] = "CTC_LAST_CALLERPHONE";

class CClickToCallService {
public:
    struct Deps {
        ITellane &tellane;
        CQDBManager &db;
        CDailyLog &log;
        IServiceUi &ui;
        std::function<const CUserPhone_Info_DataList &()> userPhones;
    };

    explicit CClickToCallService(Deps deps) : m_deps(std::move(deps)) {}

    // Null (the default) announces nothing and clears nothing.
    void SetViews(ICtcViews *views) { m_views = views; }
    // Where the user's option CidType is read when a call starts: it
    // chooses the announcement window. Without it the native window shows.
    void SetCidTypeSource(std::function<int()> source) { m_cidType = std::move(source); }

    // 0 accepted, -100 equal numbers (nothing sent), -101 refused (a box
    // with the control's result). Numbers are digit strings.
    int CallStart(const std::string &strCallerPhone, const std::string &strCalleePhone);

    // The announcement's texts for a callee (the name from the local data).
    CtcAnnouncement MakeAnnouncement(const std::string &strCallerPhone, const std::string &strCalleePhone);

private:
    // The operator number of the first line whose user number is the
    // caller; the caller itself when no line has one.
    std::string OperatorNumberOf(const std::string &strCallerPhone) const;
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    Deps m_deps;
    ICtcViews *m_views = nullptr;
    std::function<int()> m_cidType;
};
