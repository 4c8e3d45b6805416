// The copy-data messages that reach the main window's title: 1048 from the
// launcher and the spreadsheet add-in (show the program), 1045 from the
// add-in (phone numbers). They arrive on the listener's thread and are
// handed here by CallAfter.
#include "CHalvickDlg.h"

#include "CDeviceAreaDlg.h"
#include "CLoginDlg.h"
#include "CMainDialPadHost.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "CPhoneDeviceDlg.h"
#include "ExtPhoneNumInfo.h"
#include "MainWindowIds.h"
#include "MessageBoxes.h"
#include "ModalWindows.h"
#include "MessageRecipients.h"
#include "app_titles.h"
#include "daily_log.h"
#include "recipient_rows.h"

namespace {

// The Connect event's "connected" (the facade's kConnectConnected).
constexpr int kConnectStatusConnected = 1;

} // namespace

void CHalvickDlg::OnCopyData(unsigned long dwData, const std::vector<uint8_t> &bytes)
{
    if (m_bDestroyed)
        return;
    WriteLog("CHalvickDlg::OnCopyData() pCopyDataStruct->dwData=%lu", dwData);
    if (dwData == UM_EXTERNAL_SHOW_NORMAL)
        ShowFromOutside();
    else if (dwData == UM_EXTERNAL_PHONE_NUMBERS)
        OnExternalPhoneNumbers(bytes);
}

void CHalvickDlg::ShowFromOutside()
{
    if (IsLogined()) {
        if (IsIconized())
            Iconize(false);
        ShowAndRaise(this);
        PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);
        return;
    }
    if (m_pLoginDlg)
        ShowAndRaise(m_pLoginDlg);
}

void CHalvickDlg::OnExternalPhoneNumbers(const std::vector<uint8_t> &bytes)
{
    WriteLog("CHalvickDlg::OnCopyData() IsLogined()=%d, GetConnectStatus()=%d (0 ?, 1 접속성공, 2 접속실패)",
             IsLogined() ? 1 : 0, GetConnectStatus());
    if (!IsLogined() || GetConnectStatus() != kConnectStatusConnected)
        return;
    // The listener checked the record already; read it again here, where it
    // is used.
    const auto info = ParseExtPhoneNumInfo(bytes);
    if (!info)
        return;
    WriteLog("CHalvickDlg::OnCopyData() pExtPhoneNumInfo->nCallType=%d", info->nCallType);
    if (info->nCallType == kExtCallTypeDial) {
        WriteLog("CHalvickDlg::OnCopyData() pExtPhoneNumInfo->pPhoneNum[0].szPhoneNum=%s",
                 info->phoneNumbers.front().c_str());
        // The parsed record holds digits only; the call starts at once with
        // the caller line the pad has selected, as the designed posted
        // command 1063 did.
        if (CPhoneDeviceDlg *pad = DialPadOf(*this)) {
            pad->ClearDialNumber("");
            pad->AppendDialNumber(info->phoneNumbers.front());
            pad->CallAfter([pad] { pad->OnBnClicked_btnCall(); });
        }
        if (m_pDeviceArea && !m_deviceArea.ShowsDialPad())
            m_pDeviceArea->OnBnClicked_btnPhone();
        return;
    }
    if (info->nCallType == kExtCallTypeMessage) {
        const ExtMessageRecipients recipients = CollectMessageRecipients(*info);
        // The numbers replace whatever the panel held, a reservation being
        // edited included; each is its own name, without the panel's test
        // for duplicates (the repeats were dropped above).
        CSmsDeviceDlg *panel = SmsDeviceOf(*this);
        if (panel) {
            if (panel->IsReserveEditMode())
                panel->EndReserveEditMode();
            panel->ClearRecipients();
        }
        std::vector<CAddressbookTree_Item_Data> rows;
        for (size_t i = 0; i < recipients.numbers.size(); ++i) {
            WriteLog("CHalvickDlg::OnCopyData() pExtPhoneNumInfo->pPhoneNum[%zu].szPhoneNum=%s", i,
                     recipients.numbers[i].c_str());
            rows.push_back(MakeNumberRecipient(recipients.numbers[i], recipients.numbers[i]));
        }
        if (panel)
            panel->AddRecipients(rows);
        if (recipients.nSkipped > 0)
            ShowMessageBox(this,
                           StringFormat("%d 개 전화번호 중에 중복된 %d 개를 제외하고 추가했습니다.",
                                        static_cast<int>(info->phoneNumbers.size()), recipients.nSkipped),
                           kProductTitle, wxOK | wxICON_INFORMATION);
        // The panel shows, whatever the area showed before (a report of the
        // same panel alone would toggle it).
        if (m_pDeviceArea)
            m_pDeviceArea->ShowSmsPanelInFront();
    }
}
