// What the operator control shows its own user: the reason of a refused
// login in a small box of its own, its windows for sign-up, password
// recovery and line subscription, and its window of the user's own
// information. The program itself stays silent about these; the control
// speaks for the service.
//
// CTellaneSim calls it, when one is set, on the thread of the call that shows
// something (the program makes those calls on its main thread). No wx here:
// the windows live in platform/tellane/ui, and the fake and the headless tests
// set none.
#pragma once

#include <cstdint>
#include <string>

class ITellane;

class ITellaneUi {
public:
    enum class Window {
        UserJoin,     // sign-up (UserJoinEx)
        FindPassword, // password recovery (FindPasswdEx)
        LineJoin,     // line subscription (LineJoin)
    };

    virtual ~ITellaneUi() = default;

    // The login was refused with result; text says why.
    virtual void ShowLoginRefusal(int32_t result, const std::string &text) = 0;
    virtual void ShowWindow(Window window) = 0;
    // The window of the user's own information on a page (TellaneMyInfo.h),
    // modal: returns when the user has closed it, with the kMyInfoChanged*
    // flags of what he changed. The window reads and stores everything
    // through tellane, the control that opens it.
    virtual int32_t ShowMyInfo(int32_t nPage, ITellane &tellane) = 0;
};
