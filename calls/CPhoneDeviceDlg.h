// The dial pad (dialog 135): the number box, twelve keys, call, cancel and
// erase, the caller line combo and the version label. The box's text and
// the checks live in CDialNumber and CheckDial; this panel lays them out and
// wires the keys. Other windows put numbers in through its operations.
#pragma once

#include "CMainAreaPage.h"
#include "IPhoneDeviceHost.h"
#include "dial_pad.h"

#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

class CDailyLog;

inline constexpr int IDC_EDIT_DIAL_NUMBER = 1090;
inline constexpr int IDC_BTN_DIAL_CALL = 1063;
inline constexpr int IDC_BTN_DIAL_CANCEL = 1064;
inline constexpr int IDC_BTN_DIAL_ERASE = 1065;
inline constexpr int IDC_BTN_DIAL_KEY1 = 1066; // 1066 to 1074: keys 1 to 9
inline constexpr int IDC_BTN_DIAL_STAR = 1075;
inline constexpr int IDC_BTN_DIAL_KEY0 = 1076;
inline constexpr int IDC_BTN_DIAL_HASH = 1077;
inline constexpr int IDC_COMBO_CALLER_PHONE = 1078;
inline constexpr int IDC_STATIC_VERSION = 1290;

class CPhoneDeviceDlg final : public CMainAreaPage {
public:
    CPhoneDeviceDlg(wxWindow *parent, std::unique_ptr<IPhoneDeviceHost> host, CDailyLog &log);

    void InitData() override { CallerPhone_Init(); }

    void AppendDialNumber(const std::string &strKey);
    int ClearDialNumber(const std::string &strNumber);
    // The item's preferred number into the box, in display form.
    int SetDialNumberFromItem(const CAddressbookTree_Item_Data &item);
    std::string GetCallerPhone() const;
    void CallerPhone_Init();
    // As a click on the call button (also what a posted command 1063 does).
    void OnBnClicked_btnCall();

    std::string GetDialText() const { return m_number.Text(); }

private:
    void ShowNumber();
    void OnKey(wxKeyEvent &event);
    void OnPaint(wxPaintEvent &event);
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    std::unique_ptr<IPhoneDeviceHost> m_host;
    CDailyLog &m_log;
    CDialNumber m_number;
    wxTextCtrl *m_pEdit = nullptr;
    wxChoice *m_pCaller = nullptr;
    wxBitmap m_background;
    wxStaticText *m_pVersion = nullptr;
};
