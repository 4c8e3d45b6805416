// What the popup manager asks of one HTML caller popup window. The window
// reads the popup's fields from the CidHtmlPopupData it was made for, which
// the manager owns and keeps alive as long as the window.
#pragma once

#include "cid_types.h"

class ICidHtmlPopupView {
public:
    virtual ~ICidHtmlPopupView() = default;

    // 1: load the alarm page and fill it when it has loaded (the window shows
    // itself then); 0: refresh the page in place. Arms the auto-close time.
    virtual void ShowCidThankyouInfo(int bInit) = 0;
    // Placed there at that size; a popup already showing its page comes
    // forward and takes the activation (placing is the one moment an HTML
    // popup is activated: a new call's popup, or the re-placement after one
    // closed).
    virtual void ShowAt(CidPoint at, CidSize size) = 0;
    virtual void BringToTop() = 0;
    virtual CidPoint GetPosition() const = 0;

    virtual void SetRecordButton(int nState) = 0;
    virtual void StartRecordingGif() = 0;
    virtual void StopRecordingGif() = 0;
    virtual void WebCid_Show_CallEndMent(int nExecTime, int nNotiTime) = 0;
    virtual void WebCid_Set_CallEndTime(int nExecTime, int nNotiTime) = 0;
    virtual void WebCid_Disable_CallExtend() = 0;
    virtual void WebCid_Hide_CallStatusNormalBtn() = 0;
};
