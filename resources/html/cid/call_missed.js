// The pages of an incoming call that was not answered (696, 698 to 700):
// one design that shows the forwarded, absence, busy or missed panel.
var kMissedPanels = {
    call_incomming_forward: 'panelForward',
    call_absence: 'panelAbsence',
    call_onbusy: 'panelBusy',
    call_missing: 'panelMissed'
};

function funcShow_CallInfo(cidSizeFlag, isInit, alarmType, sameAlarmCount, callTime, calleePhoneNo,
                           isCallStatus_normalBtn, isCallerInfoIcon, name, phoneNo, company, team, title,
                           memoCaption, memoTime, listBtn, leftBtn, rightBtn, memo) {
    Cid.setSize(cidSizeFlag);
    if (isInit === 1) {
        Cid.fillInfo(callTime, '(수신) ', calleePhoneNo, isCallerInfoIcon, name, phoneNo, company, team, title);
        Cid.fillMemo(memoCaption, memoTime, listBtn, leftBtn, rightBtn, memo);
    }
    var panel = kMissedPanels[alarmType];
    if (!panel) return;
    $('#statePanel .panel').removeClass('on');
    Cid.byId(panel).classList.add('on');
    $('#' + panel + ' .same-count').text(sameAlarmCount > 1 ? '(' + sameAlarmCount + ' 건)' : '');
    if (alarmType === 'call_absence' && isCallStatus_normalBtn === 1) Cid.show('btnCallStatus_normalBtn', true);
}

function funcCallStatus_NormalBtn_Hide() { Cid.show('btnCallStatus_normalBtn', false); }
