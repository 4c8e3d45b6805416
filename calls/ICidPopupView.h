// What the popup manager asks of one popup window. The window reads the
// popup's fields from the CidPopupData it was made for, which the manager
// owns and keeps alive as long as the window.
#pragma once

#include "cid_types.h"

class ICidPopupView {
public:
    virtual ~ICidPopupView() = default;

    // Size index, title index and icon variant: pictures, colours, fonts.
    virtual void SetCidStyle(int nSizeIndex, int nTitleIndex, int nIconVariant) = 0;
    // Restyles only when the size index differs.
    virtual void SetCidSize(int nSizeIndex) = 0;
    virtual void LayoutCidWindow() = 0;
    // Shows the fields, the buttons and arms the auto-close time.
    virtual void ShowCidInfo() = 0;
    // At the top, at that position and size, without taking the focus.
    virtual void ShowAt(CidPoint at, CidSize size) = 0;
    // At the top where it is, without taking the focus.
    virtual void BringToTop() = 0;
    virtual bool IsVisible() const = 0;
    virtual CidPoint GetPosition() const = 0;

    virtual void SetRecordButton(int nState) = 0;
    virtual void StartRecordingGif() = 0;
    virtual void StopRecordingGif() = 0;
    virtual void ShowCallEndNotice(int nExecTime, int nNotiTime) = 0;
    virtual void SetCallEndTime(int nExecTime, int nNotiTime) = 0;
    virtual void DisableCallExtend() = 0;
    virtual void HideNormalStateButton() = 0;
};
