// The outgoing call page (701): waiting, the peer being called, the call,
// its end.
function showWaitStep(n) {
    $('#waitPanel .step').each(function () {
        this.classList.toggle('on', Number(this.getAttribute('data-step')) === n);
    });
}

function callStart() {
    Cid.stopTicker('wait');
    showWaitStep(0);
    Cid.byId('waitPanel').classList.remove('on');
    if (Cid.byId('callPanel').classList.contains('on')) return;
    Cid.byId('callPanel').classList.add('on');
    $('#callPanel').hide().fadeIn(1000);
    Live.startCallTimer();
}

function funcShow_CallSendInfo(cidSizeFlag, isInit, alarmType, sameAlarmCount, callTime, calleePhoneNo,
                               isCallerInfoIcon, name, phoneNo, company, team, title,
                               memoCaption, memoTime, listBtn, leftBtn, rightBtn, memo) {
    Cid.setSize(cidSizeFlag);
    if (isInit === 1) {
        Cid.fillInfo(callTime, '(발신) ', calleePhoneNo, isCallerInfoIcon, name, phoneNo, company, team, title);
        Cid.fillMemo(memoCaption, memoTime, listBtn, leftBtn, rightBtn, memo);
    }
    Cid.byId('cid').setAttribute('data-alarm', alarmType);
    if (alarmType === 'stay_start') {
        Cid.byId('waitPanel').classList.add('on');
        showWaitStep(1);
        Cid.startTicker('wait', function (t) {
            Cid.setText('waitCounter', t + '초');
            $('#waitCounter').fadeTo(200, 0.4).fadeTo(200, 1);
        });
    } else if (alarmType === 'stay_finish') {
        Cid.byId('waitPanel').classList.add('on');
        showWaitStep(2);
    } else if (alarmType === 'call_start') {
        callStart();
    } else if (alarmType === 'call_finish') {
        Cid.stopAllTickers();
        Live.stopAll();
        Cid.byId('waitPanel').classList.remove('on');
        Cid.byId('callPanel').classList.add('on');
        Cid.setText('callStateText', '통화 종료');
        Live.blinkFinalTime();
    }
}
