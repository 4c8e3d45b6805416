// What the login window and the password-change window need of the main
// window. The main window (CHalvickDlg) implements it; tests fake it. Every
// call comes on the main thread. No wx here, so the logic that uses it stays
// testable without a display.
//
// Copy-data: the login window bears the main window's title, and in the
// designed program it handed both copy-data messages (1048, 1045) on to the
// main window unchanged. Here the copy-data listener that owns the title's
// socket belongs to the main window object for the whole run, so those
// messages reach the main window whether the login window is shown or not;
// the login window adds nothing to them and needs no hook.
#pragma once

#include <cstdint>
#include <string>

class CDailyLog;
class CQDBManager;
class CRegistry;
class CTellaneService;
struct LoginLogReply;

class ILoginHost {
public:
    enum class MsgBoxKind {
        Information, // information icon
        Error,       // error icon
    };

    virtual ~ILoginHost() = default;

    // ---- what the main window owns ----
    virtual CTellaneService &GetService() = 0;
    virtual CQDBManager &GetDB() = 0;
    virtual CDailyLog &GetLog() = 0;
    // The registry: the installed version for the login log.
    virtual CRegistry &GetRegistry() = 0;
    // The detail of the control's last call (ITellane::GetLastResult), which
    // the password-change window logs after a refused change.
    virtual int32_t Tellane_GetLastResult() = 0;

    // ---- the application object's values ----
    // The version server as the command line's "[VerSrvIpPort=]" or the
    // built-in setting names it: "host:port", "host", or a base address
    // "http://host:port" / "https://host:port".
    virtual std::string GetVersionServerAddress() = 0;
    // "[IsNotiTest=]" (default 0) and "[LoginNotiReq=]" (default 1).
    virtual int GetIsNotiTest() = 0;
    virtual int GetLoginNotiReq() = 0;
    // The four-number program version shown as "V<version>" in the window.
    virtual std::string GetProgramVersion() = 0;
    // The login help page; "" when there is none.
    virtual std::string GetLoginHelpUrl() = 0;

    // ---- what the main window does for the login window ----
    // Modal over the login window and top-most, caption "HV 누리벨 Plus".
    virtual void MessageBox(const std::string &text, MsgBoxKind kind) = 0;
    // Queued to the main window: UM_SHOW_LOGIN_DLG, UM_PROGRAM_EXIT
    // (ServiceUiIds.h); handled after the current handler returns.
    virtual void PostMessage(int message, intptr_t wParam, intptr_t lParam) = 0;
    // The post-login loading after a login that needed a password change
    // (CHalvickDlg::LoadData); it ends by showing the main window or the mini
    // bar.
    virtual void LoadData() = 0;
    // The notices of a login-log reply that answered 200 and parsed. The main
    // window keeps them as its login notices and shows them when there is at
    // least one (UM_SHOW_CLIENTNOTI with wParam 1).
    virtual void LoginLog_Response(const LoginLogReply &reply) = 0;
};
