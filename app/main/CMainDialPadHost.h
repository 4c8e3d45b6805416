// The dial pad's side of the main window: the user's lines, the stored last
// caller, the control's main number, the version, and click-to-call.
#pragma once

#include "IPhoneDeviceHost.h"

class CHalvickDlg;
class CPhoneDeviceDlg;

class CMainDialPadHost final : public IPhoneDeviceHost {
public:
    explicit CMainDialPadHost(CHalvickDlg &host) : m_host(host) {}

    std::vector<DialLine> DialPad_Lines() override;
    std::string DialPad_StoredCaller() override;
    std::string DialPad_MainNumber() override;
    std::string DialPad_Version() override;
    void DialPad_CallStart(const std::string &strCallerPhone, const std::string &strCalleePhone) override;

private:
    CHalvickDlg &m_host;
};

// The main window's dial pad; null before the device area exists.
CPhoneDeviceDlg *DialPadOf(CHalvickDlg &host);
