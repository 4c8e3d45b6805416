// What the dial pad needs of the main window: the user's lines, the last
// caller number kept in the settings, the control's main number, the
// program's version text, and the click-to-call itself. No wx here.
#pragma once

#include "dial_pad.h"

#include <string>
#include <vector>

class IPhoneDeviceHost {
public:
    virtual ~IPhoneDeviceHost() = default;
    virtual std::vector<DialLine> DialPad_Lines() = 0;
    // PHONE/CTC_LAST_CALLERPHONE of the user.
    virtual std::string DialPad_StoredCaller() = 0;
    // The control's CONF/MAIN_NUM.
    virtual std::string DialPad_MainNumber() = 0;
    virtual std::string DialPad_Version() = 0;
    // Digit strings; the host reports refusals itself.
    virtual void DialPad_CallStart(const std::string &strCallerPhone, const std::string &strCalleePhone) = 0;
};
