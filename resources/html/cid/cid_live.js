// The live-call parts of the incoming (697) and outgoing (701) pages: the
// record button and marker, the call timer, and the automatic end's notice,
// countdown and buttons.
var Live = (function () {
    'use strict';
    var seconds = 0, execTime = 0, notiTime = 0, endActive = false, markerTimer = null;
    function showNoticeIfDue() {
        Cid.show('endNotice', endActive && notiTime > 0 && seconds >= notiTime);
    }
    // The call-time counter counts on from where it is: the end notice sets
    // it to the notice time.
    function tick() {
        Cid.setText('callTimeCounter', Cid.clock(seconds));
        if (endActive) Cid.setText('endCountdown', Cid.clock(Math.max(0, execTime - seconds)));
        showNoticeIfDue();
    }
    return {
        startCallTimer: function (onTick) {
            Cid.startTicker('call', function (t) {
                seconds = t === 0 ? 0 : seconds + 1;
                tick();
                if (onTick) onTick(t);
            });
        },
        stopAll: function () {
            Cid.stopAllTickers();
            funcStopRecordGif();
            endActive = false;
            Cid.show('endNotice', false);
            Cid.byId('endGroup').classList.remove('on');
            Cid.show('endCountdown', false);
        },
        forceEnd: function (exec, noti) {
            execTime = exec; notiTime = noti; endActive = true;
            Cid.byId('endGroup').classList.add('on');
            Cid.show('endCountdown', true);
            tick();
        },
        endMent: function (exec, noti) {
            execTime = exec; notiTime = noti;
            seconds = noti;
            Cid.byId('endNotice').classList.remove('hidden');
        },
        extend: function (exec, noti) {
            execTime = exec; notiTime = noti;
            Cid.show('endNotice', false);
            if (seconds > noti) Cid.show('endNotice', true);
        },
        extendDisable: function () {
            endActive = false;
            Cid.show('endNotice', false);
            Cid.show('endCountdown', false);
            Cid.byId('btnCallExtend').classList.add('disabled');
        },
        blinkFinalTime: function () { Cid.blink($('#callTimeCounter'), 3, 300); },
        markerTimer: function (t) { if (t !== undefined) markerTimer = t; return markerTimer; }
    };
}());

function funcSetRecordButtonStart() { Cid.setText('btnRecordStartBtn', '레코딩 시작'); }
function funcSetRecordButtonStop() { Cid.setText('btnRecordStartBtn', '레코딩 중지'); }
function funcSetRecordButtonShow() { Cid.show('btnRecordStartBtn', true); }
function funcSetRecordButtonHide() { Cid.show('btnRecordStartBtn', false); }
function funcStartRecordGif() {
    if (Live.markerTimer()) return;
    var $m = $('#recordMarker').css('opacity', 1).show();
    // Faded through its opacity: the marker keeps its place, and the buttons
    // beside it stay where the user aims.
    Live.markerTimer(setInterval(function () { $m.animate({ opacity: 0 }, 1000).animate({ opacity: 1 }, 1000); }, 2000));
}
function funcStopRecordGif() {
    if (Live.markerTimer()) { clearInterval(Live.markerTimer()); Live.markerTimer(null); }
    $('#recordMarker').stop(true, true).hide().css('opacity', 1);
}
function funcCallForceEndShow(exec, noti) { Live.forceEnd(exec, noti); }
function funcCallEndMentShow(exec, noti) { Live.endMent(exec, noti); }
function funcCallExtend(exec, noti) { Live.extend(exec, noti); }
function funcCallExtendDisable() { Live.extendDisable(); }
