/*
 * Writes the requested call, with the caller's and the peer's number, to the daily log.
 */
#include "cid_click_to_call.h"

#include "daily_log.h"

void CidRequestClickToCall(CDailyLog &log, const std::string &strCallerPhone, const std::string &strPeerPhone)
{
    log.WriteF("CCidThankyouDlg::OnBnClicked_btnCallStartBtn() CallStart 요청. strCallerPhone=%s, strPeer=%s",
               strCallerPhone.c_str(), strPeerPhone.c_str());
}
